// The main screen's transport, pause selector, lesson list paging, section
// doors, about panel, web links and quit control.

#include "CourseRun.h"

namespace coursetest {
namespace {

// The ticks from the start of the course that the tests allow for reaching the main screen. The
// web link test covers the same stretch in two parts, 100 and 102.
const std::string mainScreen = "tick 202\n";

// Chooses pause 1 on the selector (the main screen must be reached).
const std::string choosePause1 = "click clock\nclick movieClip_5\n";

TEST(Transport, NextAndPreviousStartEachPagesSentence) {
    CourseRun course;
    course.run(mainScreen);
    EXPECT_SCRIPT(course,
                  "click nextb\nexpect txtcon frame=2 playing=no\nexpect mysound label=s2 playing=yes\n"
                  "expect persons label=l1woman1\n"
                  "click prevb\nexpect txtcon frame=1\nexpect mysound label=s1 playing=yes\n");
}

TEST(Transport, NextOnTheLastPageAndPreviousOnTheFirstMoveNothingButCancelTheCountdown) {
    struct Case {
        const char* name;
        int page;
        const char* control;
    };
    for (const Case c : {Case{"next on 282", 282, "nextb"}, Case{"previous on 1", 1, "prevb"}}) {
        SCOPED_TRACE(c.name);
        CourseRun course;
        course.run(mainScreen + "goto txtcon " + n(c.page));
        course.speakToEnd(c.page);
        const std::string track = content::names::tracks[content::layout::trackOfPage(c.page)].data();
        // Starts the countdown by hand, as no pause has been chosen and the end of the sentence
        // starts none. The three ticks move it off its label, so the return to frame 1 must come
        // from the click.
        course.run("stop " + track + "\ngotoplay timerr.delaytime t1\ntick 3");
        // The speaker's state is kept as printed text and compared after the click, which shows
        // that the page was not entered again.
        const std::string speaker = course.run("print persons");
        EXPECT_SCRIPT(course, "click " + std::string(c.control) + "\nexpect txtcon frame=" + n(c.page) +
                                  "\nexpect timerr.delaytime frame=1 playing=no\nexpect " + track + " playing=no\n");
        EXPECT_EQ(course.run("print persons"), speaker);
    }
}

TEST(Transport, PauseStopsMidSentenceAndPlayResumesFromThere) {
    CourseRun course;
    course.run(mainScreen);
    course.run("click nextb\ntick 10\nclick puseb");
    // Pause keeps this frame: five ticks do not move it, and play goes on from it rather than from
    // the label s2.
    const int stoppedAt = course.frame("mysound");
    EXPECT_SCRIPT(course, "expect mysound playing=no\ntick 5\nexpect mysound frame=" + n(stoppedAt) +
                              "\nclick playb\nexpect mysound playing=yes frame=" + n(stoppedAt) + "\n");
}

TEST(Transport, PlayAfterStopOrAfterTheEndSpeaksThePageShownFromItsStart) {
    CourseRun course;
    // Unlike pause, stop sends the tracks back to frame 1, so play has no point to resume from. It
    // starts the sentence of the page shown, on that page's track: s100 on mysound2, with mysound
    // left silent.
    course.run(mainScreen + "goto txtcon 100\ntick 10\nclick stopb");
    EXPECT_SCRIPT(course,
                  "expect mysound2 frame=1 playing=no\nexpect mysound frame=1\n"
                  "click playb\nexpect mysound2 label=s100 playing=yes\nexpect mysound playing=no\n");
    // The track now rests on its cue stop in mid-timeline, and play must start the sentence again
    // instead of running on into the next one.
    course.speakToEnd(100);
    EXPECT_SCRIPT(course, "expect mysound2 playing=no\nclick playb\nexpect mysound2 label=s100 playing=yes\n");
}

TEST(Transport, PauseAndStopReachTheFourthTrack) {
    CourseRun course;
    // Page 270 speaks on mysound4. Pause, play and stop are tried in turn, so the play in between
    // also shows that a paused fourth track is found again.
    course.run(mainScreen + "goto txtcon 270\ntick 5");
    EXPECT_SCRIPT(course,
                  "expect mysound4 playing=yes\nclick puseb\nexpect mysound4 playing=no\n"
                  "click playb\nexpect mysound4 playing=yes\nclick stopb\nexpect mysound4 frame=1 playing=no\n");
}

TEST(Transport, StopDuringACountdownAbandonsIt) {
    CourseRun course;
    course.run(mainScreen + choosePause1);
    course.run(restartSentence1);
    course.speakToEnd(1);
    // The 100 ticks are far more than the 24 in which pause 1 turns a page, so staying on page 1
    // shows the countdown is gone.
    EXPECT_SCRIPT(course,
                  "expect timerr.delaytime label=t1 playing=yes\nclick stopb\n"
                  "expect timerr.delaytime frame=1 playing=no\ntick 100\nexpect txtcon frame=1\n");
}

TEST(SectionDoors, EachSilencesTheConversationAndAbandonsTheCountdown) {
    // A door's control and the state its click must produce before any tick. The vocabulary clip
    // is expected on frame 1, the other three on frame 2.
    struct Door {
        const char* control;
        const char* opens;  // what the door sends where, as an expect line
    };
    for (const Door d :
         {Door{"a1", "expect grammar.grammer frame=2 playing=yes"},
          Door{"quizee", "expect quizehome frame=2 playing=yes"}, Door{"vocabulary", "expect voc frame=1 playing=yes"},
          Door{"record", "expect Recordd frame=2 playing=yes"}}) {
        SCOPED_TRACE(d.control);
        // Each door is tried on two courses, because a sentence and a countdown do not run at the
        // same time: the countdown starts when the sentence ends.
        CourseRun speaking;
        speaking.run(mainScreen + "click nextb\ntick 5");
        // The track must stop on this very frame, so a door acts like pause, not like stop, which
        // would rewind it.
        const int at = speaking.frame("mysound");
        EXPECT_SCRIPT(speaking, "click " + std::string(d.control) + "\n" + d.opens +
                                    "\nexpect mysound playing=no frame=" + n(at) + "\n");
        CourseRun pausing;
        pausing.run(mainScreen + choosePause1);
        pausing.run(restartSentence1);
        pausing.speakToEnd(1);
        EXPECT_SCRIPT(pausing, "click " + std::string(d.control) +
                                   "\nexpect timerr.delaytime frame=1 playing=no\n"
                                   "tick 60\nexpect txtcon frame=1\n");
    }
}

TEST(PauseSelector, ClockShowsAndHidesItAndTheChoiceStaysInForce) {
    CourseRun course;
    course.run(mainScreen);
    // Two clicks take the selector from frame 1 to 3, which carries the label t2. Hiding it leaves
    // that frame alone, and the countdown later starts from the same label.
    EXPECT_SCRIPT(course,
                  "click clock\nexpect timerr visible=yes\nexpect movieClip_5 visible=yes\n"
                  "expect movieClip_6 visible=yes\nclick movieClip_5\nclick movieClip_5\nexpect timerr label=t2\n"
                  "click clock\nexpect timerr visible=no frame=3\nexpect movieClip_6 visible=no\n");
    course.run(restartSentence1);
    course.speakToEnd(1);
    EXPECT_SCRIPT(course, "expect timerr.delaytime label=t2 playing=yes\n");
}

TEST(PauseSelector, StepsStopAtBothEnds) {
    CourseRun course;
    // The selector starts on frame 1, so this first click back must do nothing. Of the five clicks
    // forward, four lead to frame 5 and the last has no effect.
    course.run(mainScreen + "click clock\nclick movieClip_6");
    EXPECT_SCRIPT(course,
                  "expect timerr frame=1\nclick movieClip_5\nclick movieClip_5\nclick movieClip_5\n"
                  "click movieClip_5\nclick movieClip_5\nexpect timerr frame=5 label=t4\n");
}

TEST(LessonList, PagesOneFrameAtATimeAndStopsAtItsEnds) {
    CourseRun course;
    course.run(mainScreen);
    // Each end is clicked once more than it can move: back on frame 1, and forward on frame 2.
    EXPECT_SCRIPT(course,
                  "expect lessonmovie frame=1 playing=no\nclick pervl\nexpect lessonmovie frame=1\n"
                  "click nextl\nexpect lessonmovie frame=2\nclick nextl\nexpect lessonmovie frame=2\n"
                  "click pervl\nexpect lessonmovie frame=1\n");
}

TEST(RecorderDoor, AsksForTheMicrophoneOnlyWhenNotGranted) {
    CourseRun granted;
    granted.run(mainScreen);
    // With permission already granted, the request count stays 0.
    EXPECT_EQ(granted.run("click record\nprint mic"),
              "mic permission=granted requests=0 silence=unset gain=unset rate=unset capture=off\n");
    for (const char* answer : {"denied", "undetermined"}) {
        CourseRun asking;
        asking.run(mainScreen + "permission " + answer);
        // Exactly one request is made, and the permission still reads as before. The recorder
        // opens all the same; the door does not wait for an answer.
        EXPECT_EQ(
            asking.run("click record\nprint mic"),
            std::string("mic permission=") + answer + " requests=1 silence=unset gain=unset rate=unset capture=off\n");
        EXPECT_SCRIPT(asking, "expect Recordd frame=2 playing=yes\n");
    }
}

TEST(AboutPanel, OpensStopsOpenAndClosesByItsExit) {
    CourseRun course;
    course.run(mainScreen);
    // The opening runs from 2 to 17 in 15 ticks and rests there. The exit sends it on through 18
    // to 32, and the next tick brings it back to 1, stopped and closed.
    EXPECT_SCRIPT(course,
                  "expect aboutt frame=1 playing=no\nclick about\nexpect aboutt frame=2 playing=yes\ntick 15\n"
                  "expect aboutt frame=17 playing=no\nexpect aboutt.exitt3 hand=yes\n"
                  "click aboutt.exitt3\ntick 1\nexpect aboutt frame=18 playing=yes\ntick 14\nexpect aboutt frame=32\n"
                  "tick 1\nexpect aboutt frame=1 playing=no\n");
}

TEST(AboutPanel, AboutWhileOpenReplaysTheOpening) {
    CourseRun course;
    course.run(mainScreen + "click about\ntick 15");
    // The open panel stands on 17, and the click takes it back to 2 for the same 15 ticks, instead
    // of being ignored or closing it.
    EXPECT_SCRIPT(course,
                  "click about\nexpect aboutt frame=2 playing=yes\ntick 15\nexpect aboutt frame=17 playing=no\n");
}

TEST(AboutPanel, ExitOutsideTheOpenFrameSendsThePanelOpen) {
    CourseRun course;
    // Three ticks after the exit the panel is on frame 20, part way through closing. A second exit
    // click jumps back to 17.
    course.run(mainScreen + "click about\ntick 15\nclick aboutt.exitt3\ntick 3");
    EXPECT_SCRIPT(course, "click aboutt.exitt3\nexpect aboutt frame=17 playing=no\n");
    // Now the panel is still opening, on frame 7 after five ticks. The exit skips the rest and
    // puts it on 17, so closing it would take another click.
    course.run("click about\ntick 5");
    EXPECT_SCRIPT(course, "click aboutt.exitt3\nexpect aboutt frame=17 playing=no\n");
}

TEST(AboutPanel, ExitHoverPlaysItsAnimation) {
    CourseRun course;
    course.run(mainScreen + "click about\ntick 15");
    EXPECT_SCRIPT(course, "enter aboutt.exitt3\nexpect aboutt.exitt3 playing=yes\n");
}

TEST(WebLinks, OpenInANewWindowOnceWired) {
    CourseRun course;
    // At tick 100 the website control does nothing yet, while the facebook control, clicked at the
    // same point below, already opens its page. The listing keeps the order in which the pages
    // were opened.
    course.run("tick 100\nclick website");
    EXPECT_EQ(course.run("print browser"), "browser none\n");
    course.run("click facebook\ntick 102\nclick website");
    EXPECT_EQ(course.run("print browser"),
              "browser " COURSE_FACEBOOK_URL " target=_blank\nbrowser " COURSE_WEBSITE_URL " target=_blank\n");
}

TEST(Quit, EndsWithStatusZeroWhateverIsOpen) {
    for (const char* open : {"", "click about\ntick 3", "click vocabulary\ntick 5", "click a1\nclick quizee\ntick 2"}) {
        CourseRun course;
        course.run(mainScreen + open);
        // Nothing is printed for the second line, since quitting ends the script before it is
        // reached.
        EXPECT_EQ(course.run("click exitb\nprint root"), "exit 0\n");
        EXPECT_EQ(course.status(), 0);
    }
    // The quit control already works two ticks into the introduction, long before the main screen.
    CourseRun intro;
    EXPECT_EQ(intro.run("tick 2\nclick exitb"), "exit 0\n");
}

}  // namespace
}  // namespace coursetest
