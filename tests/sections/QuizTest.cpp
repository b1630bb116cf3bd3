// The quiz: its panel, the paging of the item strip, and the exact verdicts
// of the check and show-answer controls.

#include <algorithm>

#include "Sections.h"
#include "app/Script.h"

namespace sectionstest {
namespace {

// Pages count from 1 and the table from 0. Item 12 is the seventh entry, as page 6 has no item, so
// it gives page 7. An item that is not in the table gives one more than the table's size, so
// callers must pass a real item.
int pageOf(int item) {
    const auto& items = L::quiz::itemOnPage;
    return int(std::find(items.begin(), items.end(), item) - items.begin()) + 1;
}

// A missing key is reported with EXPECT, not ASSERT, because ASSERT returns without a value and
// cannot be used in a function that returns a string. The empty string then keeps the end iterator
// from being read.
std::string key(int item) {
    const auto& texts = coursetest::package()->texts;
    const auto it = texts.find(N::answerKey(item));
    EXPECT_NE(it, texts.end()) << "no key for item " << item;
    return it == texts.end() ? std::string() : it->second;
}

// A script word that holds `text` exactly, spaces and all.
std::string word(const std::string& text) { return app::quoteText(text); }

// The faces are "n" for no verdict, "c" for a right answer and "w" for a wrong one.
std::string verdict(const char* face) {
    return "expect " + std::string(N::verdict) + " label=" + face + " playing=no\n";
}

// An empty text is the field as it comes (the script cannot type nothing).
std::string typeAndCheck(int item, const std::string& typed) {
    // With an empty text the field is not cleared, only checked. On a field that already holds
    // something this would judge the old text, so callers pass an empty text only where the field
    // is still untouched.
    const std::string typing = typed.empty() ? "" : "type " + N::quizInput(item) + " " + word(typed) + "\n";
    return typing + "click " + N::quizCheck(item) + "\n";
}

// Quoted twice on purpose: the inner word keeps the text's own spaces and quotes, and the outer
// one makes the whole text=... a single word of the script.
std::string fieldHolds(const std::string& path, const std::string& text) {
    return "expect " + path + " " + word("text=" + word(text)) + "\n";
}

// Opens the quiz and turns the strip to the page of `item`.
std::string openOn(int item) {
    std::string s = openQuiz;
    // Page 1 shows when the quiz opens, so page p takes p - 1 clicks: six for item 12 on page 7.
    // Pages without an item take a click as well.
    for (int p = 1; p < pageOf(item); ++p) s += "click " + std::string(N::quizNext) + "\n";
    return s;
}

std::string replaceApostrophe(std::string s) {
    // Searching from the start each time still comes to an end, because the character put in is
    // not the one searched for.
    for (std::size_t at; (at = s.find('\'')) != std::string::npos;) s.replace(at, 1, "\u2019");
    return s;
}

TEST(QuizPanel, OpensOnFrame15AndItsExitClosesItBackToItsRest) {
    CourseRun course;
    course.run(mainScreen);
    // Ticks from the first closing frame to the panel's last one. One tick more wraps it to frame
    // 1, and another brings it to rest on frame 2.
    const int closing = L::quiz::frames - L::quiz::closingFirst;
    // The opening run goes from frame 2 to 15. The check at one tick before its end, on frame 14
    // and still playing, pins its exact length. The waits of 20 ticks show that the panel really
    // stands still when open and when back at rest.
    EXPECT_SCRIPT(course,
                  "expect quizehome frame=2 playing=no\nexpect quizehome.levelqiz present=no\nclick quizee\n"
                  "expect quizehome frame=2 playing=yes\ntick " +
                      n(quizOpens - 1) +
                      "\nexpect quizehome frame=14 playing=yes\ntick 1\nexpect quizehome frame=15 playing=no\n"
                      "expect quizehome.exitt3 hand=yes\nexpect quizehome.levelqiz frame=1 playing=no\n" +
                      verdict("n") +
                      "tick 20\nexpect quizehome frame=15 playing=no\n"
                      "enter quizehome.exitt3\nexpect quizehome.exitt3 playing=yes\n"
                      "click quizehome.exitt3\nexpect quizehome frame=17 playing=yes\ntick " +
                      n(closing) + "\nexpect quizehome frame=" + n(L::quiz::frames) +
                      " playing=yes\n"
                      "tick 1\nexpect quizehome frame=1 playing=yes\ntick 1\nexpect quizehome frame=2 playing=no\n"
                      "tick 20\nexpect quizehome frame=2 playing=no\n");
}

TEST(QuizPanel, TheQuizControlWhileNotAtRestLandsOnTheRestFrameAndStops) {
    struct Case {
        const char* name;
        std::string before;
    };
    for (const Case& c : {Case{"opening", mainScreen + "click quizee\ntick 5"}, Case{"open", openQuiz},
                          Case{"closing", openQuiz + "click quizehome.exitt3\ntick 3"}}) {
        SCOPED_TRACE(c.name);
        CourseRun course;
        course.run(c.before);
        // Away from rest, the first click only sends the panel to frame 2, and the 10 ticks show
        // that it does not open by itself. The second click finds it at rest and opens it in the
        // usual number of ticks.
        EXPECT_SCRIPT(course,
                      "click quizee\nexpect quizehome frame=2 playing=no\ntick 10\n"
                      "expect quizehome frame=2 playing=no\nclick quizee\nexpect quizehome frame=2 playing=yes\n"
                      "tick " +
                          n(quizOpens) + "\nexpect quizehome frame=15 playing=no\n");
    }
}

// What a page shows: its own item's controls and none of its neighbours'.
std::string pageShows(int page) {
    std::string s = "expect quizehome.levelqiz frame=" + n(page) + " playing=no\n" + verdict("n");
    const int item = L::quiz::itemOnPage[std::size_t(page - 1)];
    // The table holds 0 for a page without an item, and such a page has no controls of its own to
    // look for.
    if (item)
        for (const auto& path : {N::quizInput(item), N::quizCheck(item), N::quizShow(item), N::quizAnswer(item)})
            s += "expect " + path + " present=yes\n";
    // The first and last pages have only one neighbour, and a neighbour without an item has no
    // field that could be left behind.
    for (int other : {page - 1, page + 1})
        if (other >= 1 && other <= L::quiz::pages)
            if (const int i = L::quiz::itemOnPage[std::size_t(other - 1)])
                s += "expect " + N::quizInput(i) + " present=no\n";
    return s;
}

// A wrong verdict on the page's item, so that the next page shows its reset.
std::string leaveAVerdict(int page) {
    const int item = L::quiz::itemOnPage[std::size_t(page - 1)];
    // The check is clicked on a field not typed in, which counts as wrong. A page without an item
    // has no check, so it adds nothing to the script.
    return item ? "click " + N::quizCheck(item) + "\n" + verdict("w") : "";
}

TEST(QuizStrip, PagesOneAtATimeBothWaysAndStopsAtItsEnds) {
    CourseRun course;
    course.run(openQuiz);
    EXPECT_SCRIPT(course, pageShows(1));
    for (int page = 2; page <= L::quiz::pages; ++page) {
        SCOPED_TRACE("forward to page " + n(page));
        // The wrong verdict left on the page before makes the "n" in pageShows a real test of the
        // reset. The three ticks show that the strip stops on the new page and does not run on.
        EXPECT_SCRIPT(course, leaveAVerdict(page - 1) + "click quizehome.levelqiz.nextp\ntick 3\n" + pageShows(page));
    }
    // On the last page next must do nothing at all. The verdict staying "w" shows that the page
    // was not entered afresh, which would have cleared it.
    EXPECT_SCRIPT(course, typeAndCheck(32, "") + verdict("w") +
                              "click quizehome.levelqiz.nextp\n"
                              "expect quizehome.levelqiz frame=27\n" +
                              verdict("w"));
    for (int page = L::quiz::pages - 1; page >= 1; --page) {
        SCOPED_TRACE("back to page " + n(page));
        EXPECT_SCRIPT(course, leaveAVerdict(page + 1) + "click quizehome.levelqiz.prevp\ntick 3\n" + pageShows(page));
    }
    // The same at the other end: previous on page 1 neither moves the strip nor clears the
    // verdict.
    EXPECT_SCRIPT(course, typeAndCheck(1, "") + verdict("w") +
                              "click quizehome.levelqiz.prevp\n"
                              "expect quizehome.levelqiz frame=1\n" +
                              verdict("w"));
}

TEST(QuizStrip, ThePagesWithoutAnItemLeadOnToItems12And23) {
    for (const auto& [page, nextItem] : {std::pair{6, 12}, std::pair{17, 23}}) {
        SCOPED_TRACE("page " + n(page));
        CourseRun course;
        // Opens on the item after the gap and steps back once, so the empty page is entered from
        // behind. The forward way is covered by openOn, which has to click through it.
        course.run(openOn(nextItem) + "click quizehome.levelqiz.prevp");
        EXPECT_SCRIPT(course, pageShows(page) + "tick 10\nexpect quizehome.levelqiz frame=" + n(page) +
                                  " playing=no\nclick quizehome.levelqiz.nextp\n" + pageShows(page + 1));
    }
}

TEST(QuizCheck, EveryItemsOwnKeyIsRight) {
    CourseRun course;
    course.run(openQuiz);
    for (int page = 1; page <= L::quiz::pages; ++page) {
        if (const int item = L::quiz::itemOnPage[std::size_t(page - 1)]) {
            SCOPED_TRACE("item " + n(item));
            // The verdict is still "n" after typing and turns to "c" only with the click, so
            // typing the right key is not enough by itself.
            EXPECT_SCRIPT(course, "type " + N::quizInput(item) + " " + word(key(item)) + "\n" + verdict("n") +
                                      "click " + N::quizCheck(item) + "\n" + verdict("c"));
        }
        // On the last page this click has no effect, so the loop needs no special case for it.
        course.run("click quizehome.levelqiz.nextp");
    }
}

TEST(QuizCheck, AnythingButTheExactKeyIsWrong) {
    // The cases below depend on the keys having this form.
    ASSERT_EQ(key(29).substr(key(29).size() - 2), " !");
    // Without an apostrophe in these keys, replaceApostrophe would hand back the key itself and
    // the case would type the right answer.
    for (int item : {5, 26, 29, 30}) ASSERT_NE(key(item).find('\''), std::string::npos) << item;
    // doubleFirstSpace inserts where it finds a space. With none, the position would be npos and
    // insert would throw.
    ASSERT_NE(key(25).find(' '), std::string::npos);

    // Plain letter arithmetic, which holds only for a first letter from a to z.
    auto upperFirst = [](std::string s) {
        s[0] = char(s[0] - 'a' + 'A');
        return s;
    };
    auto doubleFirstSpace = [](std::string s) { return s.insert(s.find(' '), " "); };
    struct Case {
        const char* name;
        int item;
        std::string typed;
    };
    // Cuts the two last characters, the space and the exclamation mark, and puts the mark back
    // alone.
    const std::string noSpaceBang = key(29).substr(0, key(29).size() - 2) + "!";
    for (const Case& c :
         {Case{"capital letter", 1, upperFirst(key(1))}, Case{"all capitals", 13, "SOME"},
          Case{"leading space", 4, " " + key(4)}, Case{"trailing space", 4, key(4) + " "},
          Case{"lower-case sentence", 23, std::string(1, char(key(23)[0] + ('a' - 'A'))) + key(23).substr(1)},
          Case{"closing full stop", 23, key(23) + "."}, Case{"question mark", 24, key(24) + "?"},
          Case{"doubled space", 25, doubleFirstSpace(key(25))},
          Case{"no space before the exclamation mark", 29, noSpaceBang},
          Case{"typographic apostrophe in a verb form", 5, replaceApostrophe(key(5))},
          Case{"typographic apostrophe in a sentence", 26, replaceApostrophe(key(26))},
          Case{"typographic apostrophe, exclamation kept", 29, replaceApostrophe(key(29))},
          Case{"typographic apostrophe after the subject", 30, replaceApostrophe(key(30))}, Case{"empty", 12, ""},
          Case{"another item's key", 21, key(17)}}) {
        SCOPED_TRACE(c.name);
        // Guards the table: if a key changed so that a case typed it exactly, the case would be at
        // fault and not the check.
        ASSERT_NE(c.typed, key(c.item));
        CourseRun course;
        course.run(openOn(c.item));
        // The field must still hold the text as typed, so the check does not trim or correct it.
        // The exact key in the same field is then right, which shows that the wrong verdict came
        // from the text alone.
        EXPECT_SCRIPT(course, typeAndCheck(c.item, c.typed) + fieldHolds(N::quizInput(c.item), c.typed) + verdict("w") +
                                  typeAndCheck(c.item, key(c.item)) + verdict("c"));
    }
}

TEST(QuizCheck, EachCheckReplacesTheVerdictAndTypingAloneJudgesNothing) {
    CourseRun course;
    course.run(openOn(29));
    // A trailing space typed after a right answer leaves "c" standing until the next check, which
    // makes it "w". Checking the same text again gives "w" again, and the exact key brings back
    // "c".
    EXPECT_SCRIPT(course, typeAndCheck(29, key(29)) + verdict("c") + "type " + N::quizInput(29) + " " +
                              word(key(29) + " ") + "\n" + verdict("c") + "click " + N::quizCheck(29) + "\n" +
                              verdict("w") + "click " + N::quizCheck(29) + "\n" + verdict("w") +
                              typeAndCheck(29, key(29)) + verdict("c"));
}

TEST(QuizShowAnswer, FillsTheAnswerFieldClearsTheVerdictAndLeavesTheInput) {
    const int item = 30;
    struct Case {
        std::string input;
        const char* face;
    };
    // One wrong and one right input, so that showing the answer is seen to clear either verdict.
    for (const Case& c : {Case{"You watching", "w"}, Case{key(item), "c"}}) {
        const std::string& input = c.input;
        const char* face = c.face;
        SCOPED_TRACE(input);
        CourseRun course;
        course.run(openOn(item));
        // After the answer is shown, a new check gives the same verdict as before. It therefore
        // judges the input field, not the answer field, which by then holds the key. Showing a
        // second time leaves one copy of the key there, not two.
        EXPECT_SCRIPT(course, fieldHolds(N::quizAnswer(item), "") + typeAndCheck(item, input) + verdict(face) +
                                  "click " + N::quizShow(item) + "\n" + verdict("n") +
                                  fieldHolds(N::quizAnswer(item), key(item)) + fieldHolds(N::quizInput(item), input) +
                                  "click " + N::quizCheck(item) + "\n" + verdict(face) + "click " + N::quizShow(item) +
                                  "\n" + verdict("n") + fieldHolds(N::quizAnswer(item), key(item)));
    }
}

TEST(QuizShowAnswer, ReplacesWhateverTheAnswerFieldHeld) {
    CourseRun course;
    course.run(openOn(2));
    // Set directly on the field, without a script step, so that it holds something other than the
    // key beforehand.
    course.at(N::quizAnswer(2)).setText("something else");
    EXPECT_SCRIPT(course, "click " + N::quizShow(2) + "\n" + fieldHolds(N::quizAnswer(2), key(2)));
}

// Like key, but for a text given by its full name. A missing name fails the test and gives an
// empty string.
std::string text(const std::string& name) {
    const auto& texts = coursetest::package()->texts;
    const auto it = texts.find(name);
    EXPECT_NE(it, texts.end()) << "no text " << name;
    return it == texts.end() ? std::string() : it->second;
}

// An empty line stands for no hint.
std::string hintSays(const std::string& line) { return fieldHolds(std::string(N::quizHint), line); }

// The hint for an answer that differs in more than form. It names the lesson that goes with the
// item, so the expected line is put together from the package's own texts.
std::string notYet(int item) {
    return "Not yet \u2013 look at the example in the grammar lesson \u201c" + text(N::quizLesson(item)) + "\u201d.";
}

TEST(QuizHint, AWrongAnswerSaysWhatKindOfDifferenceThereIs) {
    const std::string capitals = "Look at the capital letters.", spaces = "Look at the spaces.";
    const std::string fullStop = "No full stop at the end.", apostrophe = "Use the straight apostrophe ' (not \u2019).";
    const std::string bangSpace = "Put a space before the !";
    const std::string noBangSpace = key(29).substr(0, key(29).size() - 2) + "!";
    struct Case {
        const char* name;
        int item;
        std::string typed, hint;
    };
    // When several differences are found their hints are joined by a space, the apostrophe before
    // the exclamation mark and the full stop before the capitals. An answer with other words, or
    // none, gets only the pointer to the lesson. Some cases splice the key by position: "They are"
    // is 8 characters long, so substr(8) is the rest of that sentence.
    for (const Case& c : {
             Case{"capital letter", 1, "Is", capitals},
             Case{"small first letter of a sentence", 23, "she" + key(23).substr(3), capitals},
             Case{"leading space", 4, " " + key(4), spaces},
             Case{"doubled space", 25, "They  are" + key(25).substr(8), spaces},
             Case{"missing space", 31, "He iswriting an email", spaces},
             Case{"closing full stop", 23, key(23) + ".", fullStop},
             Case{"closing question mark", 24, key(24) + "?", "No question mark at the end."},
             Case{"typographic apostrophe", 5, replaceApostrophe(key(5)), apostrophe},
             Case{"no space before the !", 29, noBangSpace, bangSpace},
             Case{"two differences at once", 29, replaceApostrophe(noBangSpace), apostrophe + " " + bangSpace},
             Case{"full stop and capital letter", 31, "he is writing an email.", fullStop + " " + capitals},
             Case{"another determiner", 21, "the", notYet(21)},
             Case{"a wrong verb form", 4, "work", notYet(4)},
             Case{"a wrong sentence", 28, "We learning English today", notYet(28)},
             Case{"empty", 12, "", notYet(12)},
         }) {
        SCOPED_TRACE(c.name);
        CourseRun course;
        course.run(openOn(c.item));
        // The hint is empty before the first check, and a right answer empties it again.
        EXPECT_SCRIPT(course, hintSays("") + typeAndCheck(c.item, c.typed) + verdict("w") + hintSays(c.hint) +
                                  typeAndCheck(c.item, key(c.item)) + verdict("c") + hintSays(""));
    }
}

TEST(QuizHint, ShowingTheAnswerOrTurningThePageClearsIt) {
    CourseRun course;
    course.run(openOn(13));
    // Two hints of different kinds are cleared in two ways, the first by showing the answer and
    // the second by turning the page. Coming back to the page does not bring the hint back.
    EXPECT_SCRIPT(course, typeAndCheck(13, "any") + hintSays(notYet(13)) + "click " + N::quizShow(13) + "\n" +
                              hintSays("") + typeAndCheck(13, "Some") + hintSays("Look at the capital letters.") +
                              "click quizehome.levelqiz.nextp\n" + hintSays("") + "click quizehome.levelqiz.prevp\n" +
                              hintSays(""));
}

// The states are "open" for an item not yet decided, "right" and "missed".
std::string markIs(int item, const char* state) { return "expect " + N::quizMark(item) + " label=" + state + "\n"; }
std::string scoreSays(int right) { return fieldHolds(std::string(N::quizScore), n(right) + " of 25 right"); }

// Only an item's first check counts, and only if right; an answer shown
// before it never counts.
TEST(QuizScore, CountsEachItemOnceRightAtItsFirstCheck) {
    CourseRun course;
    course.run(openQuiz);
    EXPECT_SCRIPT(course, scoreSays(0) + markIs(1, "open"));
    const std::string next = "click quizehome.levelqiz.nextp\n";
    // Item 1 is right at its first check. Neither a later wrong answer nor a second right one
    // changes its mark or the score of 1.
    EXPECT_SCRIPT(course, typeAndCheck(1, key(1)) + markIs(1, "right") + scoreSays(1) + typeAndCheck(1, "am") +
                              typeAndCheck(1, key(1)) + markIs(1, "right") + scoreSays(1) + next);
    // Item 2 is wrong first. The later right answer gets its "c" but the item stays missed, since
    // the verdict follows each check and the mark only the first.
    EXPECT_SCRIPT(course, typeAndCheck(2, "is") + markIs(2, "missed") + typeAndCheck(2, key(2)) + verdict("c") +
                              markIs(2, "missed") + scoreSays(1) + next);
    // Item 3 has its answer shown before any check, which already marks it missed.
    EXPECT_SCRIPT(course, "click " + N::quizShow(3) + "\n" + markIs(3, "missed") + typeAndCheck(3, key(3)) +
                              verdict("c") + markIs(3, "missed") + scoreSays(1) + next);
    // Item 4 is checked right before its answer is shown, so it keeps its mark and the score
    // becomes 2. The two steps on pass item 5 untried and end on page 6, which has no item.
    EXPECT_SCRIPT(course, typeAndCheck(4, key(4)) + "click " + N::quizShow(4) + "\n" + markIs(4, "right") +
                              scoreSays(2) + next + next);
    // Items 12 … 21 right first time, item 23 missed, the rest not tried.
    for (int page = 7; page <= 16; ++page) {
        const int item = L::quiz::itemOnPage[std::size_t(page - 1)];
        EXPECT_SCRIPT(course, next + typeAndCheck(item, key(item)));
    }
    // The 2 from before and the 10 items just answered make 12. The two steps cross page 17, which
    // has no item, to item 23 on page 18. The marks of items 5 and 32 can be read from here though
    // their pages are not showing.
    EXPECT_SCRIPT(course, scoreSays(12) + next + next + typeAndCheck(23, key(23) + ".") + markIs(23, "missed") +
                              markIs(5, "open") + markIs(32, "open"));
    for (int page = 18; page < L::quiz::pages; ++page) course.run(next);
    // The lines are built from the 12 right answers: 2, 10 and 0 in the three groups. The lessons
    // named are those of the missed items 2, 3 and 23, and a group with everything right has no
    // advice after its count.
    const std::string result = text(N::quizGroup(1)) + ": 2 of 5 right. Look again at \u201c" + text(N::quizLesson(2)) +
                               "\u201d and \u201c" + text(N::quizLesson(3)) + "\u201d.\n\n" + text(N::quizGroup(2)) +
                               ": 10 of 10 right.\n\n" + text(N::quizGroup(3)) +
                               ": 0 of 10 right. Look again at \u201c" + text(N::quizLesson(23)) + "\u201d.";
    EXPECT_SCRIPT(course, "expect quizehome.levelqiz frame=27\n" + scoreSays(12) +
                              fieldHolds(std::string(N::quizResult), result));
    // The last item counts like any other, and the lines follow at once.
    EXPECT_SCRIPT(course, typeAndCheck(32, key(32)) + scoreSays(13) +
                              fieldHolds(std::string(N::quizResult), result.substr(0, result.rfind(": 0 of 10")) +
                                                                         ": 1 of 10 right. Look again at \u201c" +
                                                                         text(N::quizLesson(23)) + "\u201d."));
}

TEST(QuizScore, ANewOpeningStartsAfresh) {
    CourseRun course;
    // Leaves one item right and one missed, so that both kinds of mark have something to lose.
    course.run(openQuiz + typeAndCheck(1, key(1)) + "click quizehome.levelqiz.nextp\n" + typeAndCheck(2, "x"));
    EXPECT_SCRIPT(course, scoreSays(1) + markIs(1, "right") + markIs(2, "missed"));
    // The 2 added ticks carry the panel over its wrap to frame 1 and on to rest on frame 2.
    // Without them the next click would only send it to rest and not open it.
    const int closing = L::quiz::frames - L::quiz::closingFirst + 2;
    course.run("click quizehome.exitt3\ntick " + n(closing) + "\nclick quizee\ntick " + n(quizOpens));
    // Item 1 counts again at its first check, so the new opening has forgotten that it was ever
    // checked, not just set the shown score to 0.
    EXPECT_SCRIPT(course, "expect quizehome frame=15\nexpect quizehome.levelqiz frame=1\n" + scoreSays(0) +
                              markIs(1, "open") + markIs(2, "open") + fieldHolds(N::quizInput(1), "") +
                              typeAndCheck(1, key(1)) + scoreSays(1));
}

}  // namespace
}  // namespace sectionstest
