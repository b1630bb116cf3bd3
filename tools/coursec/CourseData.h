#pragma once
// The authored course as coursec reads it from `course/`: the lessons'
// pages and speakers, titles and headings, vocabulary, the tracks' spoken
// openings and the about panel's texts.

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace coursec {

struct Page {
    int number = 0;
    std::string speaker;  // a speaker label of the picture clip
    std::string text;
};

struct VocabularyEntry {
    std::string word, partOfSpeech, meaning;
};

struct Speaker {
    std::string name, gender;
};

struct LessonData {
    int number = 0;
    std::string title, heading;
    std::map<std::string, Speaker> speakers;
    std::vector<Page> pages;
    std::vector<VocabularyEntry> vocabulary;
};

// One typed-answer item of the quiz: what the learner is asked and the
// answer key, compared exactly as typed.
struct QuizItem {
    int number = 0;
    int lesson = 0;  // the grammar lesson (1 … 6) that teaches what it asks
    std::string instruction, prompt, answer;
};

// A page of the quiz without an item: the heading of the group that
// follows, and what the learner must know to answer it.
struct QuizHeading {
    std::string title, note;
};

struct AboutData {
    std::string name, version, holds, privacy;
};

struct CourseData {
    std::filesystem::path folder;
    std::array<LessonData, 10> lessons;
    std::vector<std::string> trackOpenings;  // tracks 1–3
    AboutData about;
    std::vector<QuizItem> quiz;               // the 25 items, in item order
    std::map<int, QuizHeading> quizHeadings;  // the pages without an item
    std::vector<std::string> quizGroups;      // the three groups' names, as the score names them

    const Page& page(int number) const;  // 1 … 282
};

// Reads and checks `folder` (course/); throws std::runtime_error naming the
// file and what is wrong.
CourseData loadCourse(const std::filesystem::path& folder);

}  // namespace coursec
