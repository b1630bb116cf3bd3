// The quiz panel and its item strip.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "SectionsFixture.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/BuildContext.h"
#include "tools/coursec/builders/Builders.h"
#include "tools/coursec/builders/GrammarParts.h"

namespace {

namespace L = content::layout;
namespace N = content::names;
using sections::drawsOn;
using sections::elementAt;
using sections::placementsOf;
using sections::symbolAt;

// Elements in general may start anywhere from the opening on, but the exit, the pages and the
// badge must start on its first frame and last to the end. As nothing is placed at rest, each
// opening has to place them again.
TEST(QuizTree, PanelIsEmptyUntilItOpensAndMakesItsPartsAfreshEachTime) {
    const auto& panel = symbolAt(N::quizPanel);
    EXPECT_EQ(panel.frameCount, L::quiz::frames);
    EXPECT_TRUE(panel.authoredStops.empty()) << "the panel's stops are the course's code";
    for (const auto& e : panel.elements) EXPECT_GE(e.firstFrame, L::quiz::openingFirst) << "drawn while closed";
    EXPECT_FALSE(drawsOn(panel, L::quiz::rest));
    EXPECT_TRUE(drawsOn(panel, L::quiz::open));
    for (std::string_view child : {N::quizExit, N::quizPages, N::quizBadge}) {
        const auto& e = elementAt(child);
        EXPECT_EQ(e.firstFrame, L::quiz::openingFirst) << child;
        EXPECT_EQ(e.lastFrame, L::quiz::frames) << child;
    }
    const auto& exit = symbolAt(N::quizExit);
    EXPECT_TRUE(exit.startsStopped);
    EXPECT_TRUE(exit.hasAuthoredStop(1) && exit.hasAuthoredStop(6)) << "a hover control runs half a hover per play";
    EXPECT_TRUE(symbolAt(N::quizBadge).authoredStops.empty());
}

TEST(QuizTree, StripSharesItsPagingControlsAndVerdictOverEveryPage) {
    const auto& strip = symbolAt(N::quizPages);
    EXPECT_EQ(strip.frameCount, L::quiz::pages);
    EXPECT_TRUE(strip.startsStopped);
    // One placement across all pages means that turning a page keeps the same instance, with
    // whatever handlers and state it has. One placement per page would replace it at each turn.
    for (std::string_view name : {"nextp", "prevp", "ansewer"}) {
        EXPECT_EQ(placementsOf(strip, name), 1) << name;
        const auto& e = elementAt(std::string(N::quizPages) + "." + std::string(name));
        EXPECT_EQ(e.firstFrame, 1) << name;
        EXPECT_EQ(e.lastFrame, L::quiz::pages) << name;
    }
    EXPECT_EQ(symbolAt(N::quizNext).kind, clips::SymbolKind::Button);
    EXPECT_EQ(symbolAt(N::quizPrevious).kind, clips::SymbolKind::Button);
    const auto& verdict = symbolAt(N::verdict);
    EXPECT_EQ(verdict.frameCount, 3);
    EXPECT_TRUE(verdict.startsStopped);
    // The lookup result is compared with the number directly. A missing label gives an empty
    // result, which equals no number, so it fails here without being dereferenced.
    EXPECT_EQ(verdict.frameOfLabel("n"), 1);
    EXPECT_EQ(verdict.frameOfLabel("c"), 2);
    EXPECT_EQ(verdict.frameOfLabel("w"), 3);
    EXPECT_FALSE(drawsOn(verdict, 1)) << "no verdict shows nothing";
    EXPECT_TRUE(drawsOn(verdict, 2));
    EXPECT_TRUE(drawsOn(verdict, 3));
}

TEST(QuizTree, EachItemsControlsStandOnItsPageOnly) {
    const auto& strip = symbolAt(N::quizPages);
    for (int page = 1; page <= L::quiz::pages; ++page) {
        // The table counts from 0 and pages from 1, so page 1 reads entry 0. An entry of 0 marks a
        // page without an item.
        const int item = L::quiz::itemOnPage[std::size_t(page - 1)];
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_TRUE(drawsOn(strip, page));
        if (!item) {
            // On such a page only shared children may be present: paging, verdict, hint, score,
            // and names that begin with "mark". The rfind call with position 0 is a prefix test.
            // Drawn shapes are passed over, because only children could be leftover controls of an
            // item.
            for (const auto& e : strip.elements)
                if (e.kind == clips::Element::Kind::Child && e.firstFrame <= page && page <= e.lastFrame) {
                    const std::string& name = e.instanceName;
                    EXPECT_TRUE(name == "nextp" || name == "prevp" || name == "ansewer" || name == "hint" ||
                                name == "score" || name.rfind("mark", 0) == 0)
                        << name << " on a page without an item";
                }
            continue;
        }
        // All four paths are built from the item number, while the expected span comes from the
        // page. A control placed on a neighbouring page, or stretched over two, fails on its first
        // or last frame.
        for (const std::string& path :
             {N::quizInput(item), N::quizCheck(item), N::quizShow(item), N::quizAnswer(item)}) {
            const auto& e = elementAt(path);
            EXPECT_EQ(e.firstFrame, page) << path;
            EXPECT_EQ(e.lastFrame, page) << path;
        }
        const auto& input = symbolAt(N::quizInput(item));
        EXPECT_EQ(input.kind, clips::SymbolKind::TextField);
        EXPECT_TRUE(input.textField.editable);
        EXPECT_GE(input.textField.width, 400);
        EXPECT_GE(input.textField.height, 48);
        // The field has to begin empty, or the learner would start with text they did not type.
        EXPECT_TRUE(input.textField.initialText.empty());
        const auto& answer = symbolAt(N::quizAnswer(item));
        EXPECT_EQ(answer.kind, clips::SymbolKind::TextField);
        // The answer is a text field like the input, so being read-only is what keeps the learner
        // from typing into it.
        EXPECT_FALSE(answer.textField.editable);
        EXPECT_EQ(symbolAt(N::quizCheck(item)).kind, clips::SymbolKind::Clip);
        EXPECT_EQ(symbolAt(N::quizShow(item)).kind, clips::SymbolKind::Clip);
    }
}

// Looks only at text shapes placed directly on the symbol, not inside its children, and only at
// those whose span includes the frame. The text may be any part of a shape's text, so a prompt set
// within a longer block is still found; an empty text matches any text shape on that frame.
bool showsText(const clips::Symbol& s, int frame, const std::string& text) {
    for (const auto& e : s.elements)
        if (e.kind == clips::Element::Kind::Shape && e.shape.kind == clips::Shape::Kind::Text &&
            e.firstFrame <= frame && frame <= e.lastFrame && e.shape.text.find(text) != std::string::npos)
            return true;
    return false;
}

TEST(QuizTree, EachItemsPageAsksItsQuestionAndThePackageCarriesItsKey) {
    const auto& strip = symbolAt(N::quizPages);
    const auto& texts = sections::library().texts;
    for (int page = 1; page <= L::quiz::pages; ++page) {
        const int item = L::quiz::itemOnPage[std::size_t(page - 1)];
        if (!item) continue;
        // Items are found by number, not by index, since the numbers have gaps: 5 is followed by
        // 12, and 21 by 23.
        const coursec::QuizItem* authored = nullptr;
        for (const auto& q : sections::course().quiz)
            if (q.number == item) authored = &q;
        ASSERT_NE(authored, nullptr) << item;
        EXPECT_TRUE(showsText(strip, page, authored->prompt)) << "page " << page;
        EXPECT_TRUE(showsText(strip, page, authored->instruction)) << "page " << page;
        auto key = texts.find(N::answerKey(item));
        ASSERT_NE(key, texts.end()) << N::answerKey(item);
        // The comparison is exact, so a change of case, a trimmed space or an added full stop in
        // the package fails.
        EXPECT_EQ(key->second, authored->answer) << "the key is kept exactly as authored";
        EXPECT_FALSE(showsText(strip, page, authored->answer + "\n")) << "the key is never drawn";
    }
    for (const auto& [page, heading] : sections::course().quizHeadings) {
        // The strip shows the title without its prefix. Adding 2 to the colon's position skips the
        // colon and the space after it: in "One: Two" the colon is at 3, so the text from 5 on,
        // "Two", is looked for.
        EXPECT_TRUE(showsText(strip, page, heading.title.substr(heading.title.find(':') + 2)))
            << "heading page " << page;
        EXPECT_TRUE(showsText(strip, page, heading.note)) << "heading page " << page;
    }
}

TEST(QuizTree, TheLearnerSeesQuestionNumbersOneToTwentyFive) {
    const auto& strip = symbolAt(N::quizPages);
    // The count goes up only on pages with an item, so the number shown is the item's place in the
    // strip and not its own number, which can be as high as 32.
    int question = 0;
    for (int page = 1; page <= L::quiz::pages; ++page) {
        const int item = L::quiz::itemOnPage[std::size_t(page - 1)];
        if (!item) continue;
        ++question;
        // The phrase is matched through to "of 25", so that "Question 1 of 25" is not satisfied by
        // the page of question 11.
        EXPECT_TRUE(showsText(strip, page, "Question " + std::to_string(question) + " of 25")) << "page " << page;
        EXPECT_FALSE(showsText(strip, page, "Item ")) << "page " << page;
    }
    EXPECT_EQ(question, 25);
}

std::string lower(std::string s) {
    // The cast matters because std::tolower is undefined for negative values other than EOF, and a
    // plain char may be negative.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

int wordsIn(const std::string& s) {
    int words = 0;
    // A word starts at a character that is not a space and has a space, or nothing, before it.
    // Double spaces therefore add no word, an empty string has none, and a lone "!" after a space
    // counts as one.
    for (std::size_t k = 0; k < s.size(); ++k)
        if (s[k] != ' ' && (k == 0 || s[k - 1] == ' ')) ++words;
    return words;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// "Write a, an or the." lists the words an item lets the learner choose from.
std::vector<std::string> choicesIn(const std::string& instruction) {
    std::vector<std::string> words;
    // The 6 is the length of "Write ", which the instruction must contain. For "Write a, an or
    // the." the list starts at 6 and the full stop is at 18, leaving "a, an or the".
    const auto from = instruction.find("Write ") + 6, to = instruction.find('.', from);
    std::string list = instruction.substr(from, to - from);
    // Both joints become a bar, so "a, an or the" turns into "a|an|the". The inner loop ends
    // because a bar contains neither joint.
    for (const char* joint : {", ", " or "})
        for (std::size_t at; (at = list.find(joint)) != std::string::npos;) list.replace(at, std::strlen(joint), "|");
    // The last word has no bar after it, so the end of the list stands in for one; the next start
    // is then one past the size and the loop stops. "a|an|the" gives a, an and the.
    for (std::size_t at = 0, bar; at <= list.size(); at = bar + 1) {
        bar = list.find('|', at);
        if (bar == std::string::npos) bar = list.size();
        words.push_back(list.substr(at, bar - at));
    }
    return words;
}

// Each key keeps its form, and its item tells a careful learner enough to
// write exactly that text: the words to choose from, whether to write a
// verb in full or as its short form, and what closes a sentence.
TEST(QuizTree, EveryItemSaysWhichOneAnswerItExpects) {
    struct Form {
        int item, words, characters;
    };
    // The table records only the shape of each key, as words and characters, so an edit that
    // changes its length shows up here. Items 6 to 11 and 22 have no entry.
    const std::vector<Form> forms = {{1, 1, 2},   {2, 1, 2},   {3, 1, 2},   {4, 1, 5},   {5, 1, 5},
                                     {12, 1, 1},  {13, 1, 4},  {14, 1, 3},  {15, 1, 4},  {16, 1, 2},
                                     {17, 1, 3},  {18, 1, 3},  {19, 1, 3},  {20, 1, 4},  {21, 1, 1},
                                     {23, 5, 23}, {24, 7, 31}, {25, 7, 41}, {26, 6, 34}, {27, 6, 28},
                                     {28, 5, 29}, {29, 4, 22}, {30, 6, 30}, {31, 5, 22}, {32, 7, 32}};
    for (const Form& f : forms) {
        SCOPED_TRACE("item " + std::to_string(f.item));
        const coursec::QuizItem* q = nullptr;
        for (const auto& authored : sections::course().quiz)
            if (authored.number == f.item) q = &authored;
        ASSERT_NE(q, nullptr);
        const std::string& key = q->answer;
        // The size counts bytes, which equals characters only while the keys are plain ASCII.
        EXPECT_EQ(int(key.size()), f.characters) << key;
        EXPECT_EQ(wordsIn(key), f.words) << key;
        // The checks below recognise a short form by the plain apostrophe, so a typographic one
        // would make a contracted key pass for a full form.
        EXPECT_EQ(key.find("\u2019"), std::string::npos) << "keys use the plain apostrophe";
        const std::string& says = q->instruction;
        if (f.item <= 5) {
            EXPECT_EQ(lower(key), key);
            EXPECT_TRUE(has(says, "one word")) << says;
            EXPECT_TRUE(has(q->prompt, "___")) << q->prompt;
            const bool contracted = has(key, "'");
            // This works in both directions: a contracted key must be announced as a short form,
            // and a key without an apostrophe must not be.
            EXPECT_EQ(has(says, "short form"), contracted) << says;
            if (f.item <= 2) {
                EXPECT_TRUE(has(says, "Write it in full")) << says;
            }
        } else if (f.item <= 21) {
            EXPECT_EQ(lower(key), key);
            const auto choices = choicesIn(says);
            EXPECT_GE(choices.size(), 2u) << says;
            // The key must be one of the offered words as a whole, and listed once. Searching the
            // instruction for it would not do, since "a" is also found inside "an".
            EXPECT_EQ(std::count(choices.begin(), choices.end(), key), 1) << says;
            EXPECT_TRUE(has(q->prompt, "___")) << q->prompt;
        } else {
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(key[0]))) << key;
            EXPECT_NE(key.back(), '.');
            EXPECT_EQ(key.find("  "), std::string::npos);
            const bool question = f.item == 24;
            // Each closing needs its own hint. Item 24 is a question, item 29 ends in an
            // exclamation mark, and the rest are statements whose keys leave out the full stop.
            EXPECT_TRUE(has(says, question       ? "No question mark at the end"
                                  : f.item == 29 ? "not a full stop"
                                                 : "No full stop at the end"))
                << says;
            // Either the short form to use, which the key holds, or the
            // full form it writes out.
            if (has(key, "'")) {
                // The 11 is the length of "short form ". When the phrase is missing, npos + 11
                // wraps round to 10, so the check below compares with that same wrapped value and
                // not with npos. The form then runs to the next space or full stop: "short form
                // isn't." gives "isn't".
                const auto at = says.find("short form ") + 11;
                ASSERT_NE(at, std::string::npos + 11) << says;
                const std::string form = says.substr(at, says.find_first_of(" .", at) - at);
                // Only the key is lowered, so the instruction must give the form in lower case
                // even when the key starts with it.
                EXPECT_TRUE(has(lower(key), form)) << form;
            } else if (!question) {
                // The same pattern with the 18 characters of "Write it in full (", but here the
                // form ends at the comma and may hold spaces: "(do not, ..." gives "do not".
                const auto at = says.find("Write it in full (") + 18;
                ASSERT_NE(at, std::string::npos + 18) << says;
                const std::string full = says.substr(at, says.find(',', at) - at);
                EXPECT_TRUE(has(lower(key), full)) << full;
            }
        }
    }
    // With the gaps in the numbering, item 29 sits at index 21: five items up to 5, ten from 12 to
    // 21, then 23 to 28. The ASSERT catches a reordered list before the wrong item is judged.
    const coursec::QuizItem& item29 = sections::course().quiz[21];
    ASSERT_EQ(item29.number, 29);
    // The space before the mark is part of the key, so the instruction has to ask for it in words.
    EXPECT_EQ(item29.answer.substr(item29.answer.size() - 2), " !");
    EXPECT_TRUE(has(item29.instruction, "End with a space and then !")) << item29.instruction;
    EXPECT_TRUE(has(sections::course().quizHeadings.at(17).note, "No full stop at the end"));
}

// A hint and the score send the learner to a grammar lesson by the name its
// tab and board show.
TEST(QuizTree, ThePackageNamesEachItemsGrammarLessonAndEachGroup) {
    const auto& texts = sections::library().texts;
    for (const auto& q : sections::course().quiz) {
        const auto lesson = texts.find(N::quizLesson(q.number));
        ASSERT_NE(lesson, texts.end()) << q.number;
        // The lesson's name is compared with the topic function's result and not with a literal,
        // so renaming a topic needs no change here.
        EXPECT_EQ(lesson->second, coursec::grammar::topic(q.lesson)) << q.number;
    }
    for (int group = 1; group <= 3; ++group) {
        const auto name = texts.find(N::quizGroup(group));
        ASSERT_NE(name, texts.end()) << group;
        // Groups are numbered from 1 in the package's names but stored from 0, so group 3 is entry
        // 2.
        EXPECT_EQ(name->second, sections::course().quizGroups[std::size_t(group - 1)]);
    }
}

TEST(QuizTree, ACourseWithoutAnItemIsRefusedNamingTheItem) {
    coursec::LibraryBuilder lib;
    // This is a copy, so erasing an item leaves the shared course whole for the other tests.
    coursec::CourseData course = sections::course();
    course.quiz.erase(course.quiz.begin() + 3);  // item 4
    coursec::PackageSounds sounds;
    coursec::BuildOptions options;
    coursec::BuildContext ctx{lib, course, sounds, options};
    try {
        coursec::buildQuiz(ctx);
        // Reached only when the build does not throw. FAIL records a failure and returns; it
        // throws nothing that the handler below could take for the expected refusal.
        FAIL() << "built a quiz without item 4";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("item 4"), std::string::npos) << e.what();
    }
}

}  // namespace
