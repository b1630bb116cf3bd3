// The auto-advance countdown: each pause's length, the one-page advance and
// the wrap from the last page to the first.

#include "CourseRun.h"

namespace coursetest {
namespace {

namespace L = content::layout;

// For each pause the test checks both sides of the stop frame: one tick short of it the page still
// stands, on it the page clip is set playing, and the page changes one tick later.
TEST(AutoAdvance, EachPauseLastsFromItsLabelToItsStopFrameThenMovesOnePage) {
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("pause " + n(k + 1));
        CourseRun course;
        std::string steps = "tick 202\nclick clock\n";
        // Pause k + 1 takes k + 1 clicks, since each click moves the selector on by one.
        for (int i = 0; i <= k; ++i) steps += "click movieClip_5\n";
        course.run(steps);
        course.run(restartSentence1);
        course.speakToEnd(1);
        // The number of ticks from label to stop frame. The page therefore turns length + 1 ticks
        // after the sentence ends.
        const int length = L::countdown::stopFrames[k] - L::countdown::labelFrames[k];
        EXPECT_SCRIPT(course, "expect timerr.delaytime frame=" + n(L::countdown::labelFrames[k]) +
                                  " playing=yes\n"
                                  "tick " +
                                  n(length - 1) +
                                  "\nexpect txtcon frame=1\ntick 1\n"
                                  "expect timerr.delaytime frame=" +
                                  n(L::countdown::stopFrames[k]) +
                                  " playing=no\n"
                                  "expect txtcon playing=yes\ntick 1\nexpect txtcon frame=2 playing=no\n"
                                  "expect mysound label=s2 playing=yes\n");
    }
}

TEST(AutoAdvance, RunsOnAcrossLessonsAndTracks) {
    CourseRun course;
    // From here on only ticks turn the pages: each round speaks one sentence out, and 24 ticks
    // then cover pause 1 and the page turn. Pages 15 to 18 lead to 19, past page 17 where lesson 2
    // begins.
    course.run("tick 202\nclick clock\nclick movieClip_5\ngoto txtcon 15");
    for (int page = 15; page < 19; ++page) {
        course.speakToEnd(page);
        course.run("tick 24");
    }
    EXPECT_SCRIPT(course, "expect txtcon frame=19\nexpect lessontitel frame=2\nexpect conver1 label=L2\n");
    course.run("goto txtcon 81");
    for (int page = 81; page < 84; ++page) {
        course.speakToEnd(page);
        course.run("tick 24");
    }
    EXPECT_SCRIPT(course, "expect txtcon frame=84\nexpect mysound2 label=s84 playing=yes\n");
}

TEST(AutoAdvance, FromTheLastPageItLandsOnTheFirstWithLessonOnesTitle) {
    CourseRun course;
    // Page 282 is the last, so the advance has no next page to step to and has to wrap.
    course.run("tick 202\nclick clock\nclick movieClip_5\ngoto txtcon 282");
    course.speakToEnd(282);
    EXPECT_SCRIPT(course,
                  "tick 24\nexpect txtcon frame=1\nexpect lessontitel frame=1\nexpect conver1 label=L1\n"
                  "expect mysound label=s1 playing=yes\nexpect persons label=l1man1\n");
}

TEST(AutoAdvance, NextDuringAPauseStepsOnceAndCancelsThePendingAdvance) {
    CourseRun course;
    course.run("tick 202\nclick clock\nclick movieClip_5");
    course.run(restartSentence1);
    course.speakToEnd(1);
    // After the click 30 more ticks pass, more than the 24 in which pause 1 turns a page. An
    // advance left pending would have moved on from page 2.
    EXPECT_SCRIPT(course,
                  "tick 5\nclick nextb\nexpect txtcon frame=2\nexpect timerr.delaytime frame=1 playing=no\n"
                  "tick 30\nexpect txtcon frame=2\n");
}

TEST(AutoAdvance, ChangingThePauseDuringARunningPauseDoesNotChangeIt) {
    CourseRun course;
    // Two clicks choose pause 2. It reaches its stop frame 97 after 10 + 60 + 1 = 71 ticks,
    // although the selector is moved back to pause 1 after the first 10, and the page turns on the
    // 72nd.
    course.run("tick 202\nclick clock\nclick movieClip_5\nclick movieClip_5");
    course.run(restartSentence1);
    course.speakToEnd(1);
    EXPECT_SCRIPT(course,
                  "tick 10\nclick movieClip_6\ntick 60\nexpect txtcon frame=1\ntick 1\n"
                  "expect timerr.delaytime frame=97\ntick 1\nexpect txtcon frame=2\n");
}

TEST(AutoAdvance, NoPauseChosenStopsTheChainAfterTheSentence) {
    CourseRun course;
    // One click forward and one back leave the selector where it began, with no pause chosen, so
    // the countdown never leaves frame 1.
    course.run("tick 202\nclick clock\nclick movieClip_5\nclick movieClip_6");
    course.run(restartSentence1);
    course.speakToEnd(1);
    EXPECT_SCRIPT(course, "tick 400\nexpect txtcon frame=1\nexpect timerr.delaytime frame=1\n");
}

}  // namespace
}  // namespace coursetest
