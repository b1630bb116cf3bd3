// The vocabulary panel: ten blocks that open and close on their own block.

#include "CourseRun.h"

namespace coursetest {
namespace {

namespace L = content::layout;

// The script walks one full cycle. Opening takes open - rest ticks and stops, a second click plays
// the closing frames, and the panel returns to its own rest frame. Lesson 1, for example, rests on
// frame 1 and opens on 15, so it needs 14 ticks. The final ten ticks show that the panel stays at
// rest instead of running on into the block of the next lesson.
TEST(Vocabulary, EachLessonsPageOpensAndClosesOnItsOwnBlock) {
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE("lesson " + n(k + 1));
        // The table is indexed from 0 while the lesson controls are numbered from 1, so entry k
        // belongs to lesson k + 1.
        const auto& b = L::vocabularyBlocks[k];
        CourseRun course;
        course.run("tick 202\nclick lessonmovie.*.lesson" + n(k + 1));
        EXPECT_SCRIPT(course, "expect voc frame=" + n(b.rest) + " playing=no\nclick vocabulary\ntick " +
                                  n(b.open - b.rest) + "\nexpect voc frame=" + n(b.open) +
                                  " playing=no\nexpect voc.exitt hand=yes\n"
                                  "click vocabulary\ntick " +
                                  n(b.end - b.open) + "\nexpect voc frame=" + n(b.rest) +
                                  " playing=no\ntick 10\nexpect voc frame=" + n(b.rest) + "\n");
    }
}

// Moving txtcon straight to page 100 or 120 does not move the panel. From its rest frame in the
// first block, 14 ticks still end on frame 15, both after lesson 1 was chosen and in a run where
// no lesson was chosen.
TEST(Vocabulary, BeforeAnyChoiceItOpensLessonOne) {
    CourseRun course;
    course.run("tick 202\nclick nextb\nclick lessonmovie.*.lesson1\nclick nextb\ngoto txtcon 100");
    EXPECT_SCRIPT(course, "click vocabulary\ntick 14\nexpect voc frame=15 playing=no\n");
    CourseRun fresh;
    EXPECT_SCRIPT(fresh, "tick 202\ngoto txtcon 120\nclick vocabulary\ntick 14\nexpect voc frame=15\n");
}

TEST(Vocabulary, FollowsTheLessonShownWhenTheStripStepsIntoOrOutOfIt) {
    // Into each lesson by next from the last page before it, and back out by
    // previous: the vocabulary control opens the lesson that the title shows.
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE("lesson " + n(k));
        const auto& lesson = L::lessons[k - 1];
        // Lesson 1 has no lower page to come from, so it is entered from the last page of the
        // strip.
        const int before = k == 1 ? L::strip::pages : lesson.firstPage - 1;
        const int shownBefore = L::lessonOfPage(before);
        CourseRun course;
        // The lesson is clicked before the jump because goto alone leaves the panel where it was.
        // Without the click, the panel would not start in the block of the lesson being left.
        course.run("tick 202\nclick lessonmovie.*.lesson" + n(shownBefore) + "\ngoto txtcon " + n(before));
        const auto& into = L::vocabularyBlocks[k - 1];
        // Page 282 goes on to page 1 only by auto-advance; next stops there.
        course.run(k == 1 ? "click clock\nclick movieClip_5\ngoto timerr.delaytime 24\nplay timerr.delaytime\ntick 2"
                          : "click nextb");
        // The script closes the panel again after opening it, so the step back below starts from a
        // resting panel.
        EXPECT_SCRIPT(course, "expect txtcon frame=" + n(lesson.firstPage) + "\nexpect lessontitel frame=" + n(k) +
                                  "\nexpect voc frame=" + n(into.rest) + " playing=no\nclick vocabulary\ntick " +
                                  n(into.open - into.rest) + "\nexpect voc frame=" + n(into.open) +
                                  "\nclick vocabulary\ntick " + n(into.end - into.open) + "\n");
        // Lesson 1 was entered by auto-advance and has no preceding entry in the table; k - 2
        // would be -1 on the next line.
        if (k == 1) continue;
        const auto& back = L::vocabularyBlocks[k - 2];
        EXPECT_SCRIPT(course, "click prevb\nexpect lessontitel frame=" + n(k - 1) +
                                  "\nexpect voc frame=" + n(back.rest) + " playing=no\n");
    }
}

// Pages 2 and 16 both belong to lesson 1. A panel that went back to rest on every page change
// would show frame 1 here instead of 15.
TEST(Vocabulary, APageOfTheLessonItShowsLeavesAnOpenPanelOpen) {
    CourseRun course;
    course.run("tick 202\ngoto txtcon 2\nclick vocabulary\ntick 14");
    EXPECT_SCRIPT(course, "goto txtcon 16\nexpect lessontitel frame=1\nexpect voc frame=15 playing=no\n");
}

TEST(Vocabulary, APageWithMoreEntriesThanFitScrollsByItsControls) {
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE("lesson " + n(k));
        CourseRun course;
        course.run("tick 202\nclick lessonmovie.*.lesson" + n(k) + "\nclick vocabulary\ntick " +
                   n(L::vocabularyBlocks[k - 1].open - L::vocabularyBlocks[k - 1].rest));
        // The word list is looked up while the panel stands open, after the ticks above have
        // brought it to its open frame.
        const clips::Clip* list = course.at("voc.vocpage.words").get();
        ASSERT_NE(list, nullptr);
        // The list clip has one frame per scroll position, so its frame count tells how far the
        // controls can go.
        const int positions = list->symbol().frameCount;
        if (positions == 1) {
            EXPECT_SCRIPT(course, "expect voc.vocpage.wordsup visible=no\nexpect voc.vocpage.wordsdown visible=no\n");
            continue;
        }
        std::string down;
        // Reaching the last position takes positions - 1 clicks, so three of these are surplus and
        // must leave the list there. With two positions, four clicks are sent and the first
        // already arrives.
        for (int i = 0; i < positions + 2; ++i) down += "click voc.vocpage.wordsdown\n";
        EXPECT_SCRIPT(course, "expect voc.vocpage.words frame=1\nexpect voc.vocpage.wordsdown visible=yes hand=yes\n" +
                                  down + "expect voc.vocpage.words frame=" + n(positions) +
                                  "\nclick voc.vocpage.wordsup\nexpect voc.vocpage.words frame=" + n(positions - 1) +
                                  "\nexpect voc frame=" + n(L::vocabularyBlocks[k - 1].open) + " playing=no\n");
        // Opened again, the page starts at its top.
        EXPECT_SCRIPT(course,
                      "click vocabulary\ntick 20\nclick vocabulary\ntick 20\nexpect voc.vocpage.words frame=1\n");
    }
    // Lesson 5's twenty entries are more than a page holds.
    CourseRun five;
    // The loop above would also pass if no list had more than one position, so one lesson that
    // must scroll is named outright.
    five.run("tick 202\nclick lessonmovie.*.lesson5\nclick vocabulary\ntick 15");
    EXPECT_SCRIPT(five,
                  "expect voc.vocpage.wordsdown visible=yes\nclick voc.vocpage.wordsdown\n"
                  "expect voc.vocpage.words frame=2\n");
}

// Lesson 6 rests on frame 139 and opens on 154. The click at 144 neither stops nor reverses the
// run, which ends on 154 ten ticks later. During closing, the click at 157 stops mysound2 although
// the panel itself plays on to its rest frame.
TEST(Vocabulary, TheControlDuringARunChangesNothingAndEverySilences) {
    CourseRun course;
    course.run("tick 202\nclick lessonmovie.*.lesson6\nclick vocabulary\ntick 5");
    EXPECT_SCRIPT(course,
                  "click vocabulary\nexpect voc frame=144 playing=yes\ntick 10\nexpect voc frame=154 playing=no\n"
                  "click vocabulary\ntick 3\nclick playb\nexpect mysound2 playing=yes\nclick vocabulary\n"
                  "expect mysound2 playing=no\nexpect voc frame=157 playing=yes\ntick 10\n"
                  "expect voc frame=139 playing=no\n");
}

// The counterpart of the test above: voc.exitt closes the panel, from frame 15 back to 1 in 12
// ticks, but the sound started by playb keeps playing.
TEST(Vocabulary, TheExitClosesWithoutSilencing) {
    CourseRun course;
    course.run("tick 202\nclick vocabulary\ntick 14\nclick playb");
    EXPECT_SCRIPT(course,
                  "expect mysound playing=yes\nclick voc.exitt\nexpect mysound playing=yes\ntick 12\n"
                  "expect voc frame=1 playing=no\n");
}

// The second click on lesson 4 finds the panel already on that lesson's rest frame, 83, and must
// not set it playing.
TEST(Vocabulary, ChoosingTheLessonItRestsOnChangesNothing) {
    CourseRun course;
    course.run("tick 202\nclick lessonmovie.*.lesson4");
    EXPECT_SCRIPT(course, "click lessonmovie.*.lesson4\nexpect voc frame=83 playing=no\n");
}

}  // namespace
}  // namespace coursetest
