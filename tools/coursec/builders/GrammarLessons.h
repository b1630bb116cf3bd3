#pragma once
// The six grammar lessons as authored in course/grammar/: each board page's
// rule, table, examples and common mistake, and what the teacher says about
// the page; and the spoken review that lesson 4's two spare narration clips
// hold.
//
// In board texts a form in braces, "She {is} a doctor.", is the form being
// taught and is drawn in its own colour; the braces are never shown or
// spoken.

#include <filesystem>
#include <string>
#include <vector>

namespace coursec::grammar {

// One thing the teacher says. A repeat line is followed by a pause in which
// the learner says it aloud.
struct SpokenLine {
    std::string text;
    bool repeat = false;
};

struct Mistake {
    std::string wrong, right;
};

struct BoardPage {
    std::string heading;
    std::string rule;
    std::vector<std::vector<std::string>> table;  // rows of cells; may be empty
    std::vector<std::string> examples;
    Mistake mistake;
    std::vector<SpokenLine> narration;
};

struct GrammarLesson {
    int lesson = 0;
    std::vector<std::string> covers;  // what the title page lists
    std::vector<BoardPage> pages;     // pages 2 … (page 1 is the title page)
};

// The spoken sections of one spare narration clip, one per stretch.
struct SpokenReview {
    std::string clip;
    std::vector<std::vector<SpokenLine>> sections;
};

struct GrammarCourse {
    std::vector<GrammarLesson> lessons;  // lessons 1 … 6
    std::vector<SpokenReview> reviews;   // in the order of the spare clips
};

// Reads course/grammar/lesson1.json … lesson6.json and review.json from
// `courseFolder`; each board must have as many pages as its layout. Throws
// std::runtime_error naming the file, the page and what is wrong.
GrammarCourse loadGrammar(const std::filesystem::path& courseFolder);

// The text with the braces that mark the taught form taken out.
std::string plainText(const std::string& marked);

// The pieces of a marked text in order; odd-numbered pieces (1, 3, …) are
// the taught forms.
std::vector<std::string> markedPieces(const std::string& marked);

}  // namespace coursec::grammar
