// The grammar boards and their narration: the start control, the pages
// that the narration turns, the board's own paging and the stages' resets.

#include "Sections.h"

namespace sectionstest {
namespace {

// One line of the report from narrationHeard. The frame in it is where the speech stands now, not
// where it was started: a speech started on frame 2 and run for 10 ticks is reported with
// frame=12.
std::string heard(int lesson, int frame) { return "sound " + narrationOf(lesson) + " frame=" + n(frame) + "\n"; }

// Ends with a newline, as the other script helpers do, so that steps can be joined with a plain
// plus. It asks for playing=no because a board stands still on its page while the narration runs.
std::string boardOn(int lesson, int page) {
    return "expect " + N::board(lesson) + " frame=" + n(page) + " playing=no\n";
}

// Checks the narration's own frame counter and that it is running. Whether its sound is really
// heard is a separate question, put to narrationHeard.
std::string speaking(int lesson, int frame) {
    return "expect " + narrationOf(lesson) + " frame=" + n(frame) + " playing=yes\n";
}

TEST(Board, TheStartControlTurnsToPageTwoAndStartsTheSpeechFromFrameTwo) {
    for (int lesson = 1; lesson <= 6; ++lesson) {
        SCOPED_TRACE("lesson " + n(lesson));
        CourseRun course;
        course.run(openLessons(lesson));
        // Next and previous are not wired on the start page.
        EXPECT_SCRIPT(course, boardOn(lesson, 1) + "expect " + narrationOf(lesson) + " frame=1 playing=no\nclick " +
                                  nextg(lesson) + "\nclick " + prevg(lesson) + "\n" + boardOn(lesson, 1) + "click " +
                                  startg(lesson) + "\n" + boardOn(lesson, 2) + speaking(lesson, 2));
        EXPECT_EQ(narrationHeard(course), heard(lesson, 2));
        // Five ticks take the speech from frame 2 to 7. The board must not have moved with it,
        // which shows that the click left it stopped on page 2 and did not set it running.
        EXPECT_SCRIPT(course, "tick 5\n" + speaking(lesson, 7) + boardOn(lesson, 2));
    }
}

TEST(Board, TheNarrationTurnsEveryPageAndEachPageMovesItToItsLabel) {
    for (int lesson = 1; lesson <= 6; ++lesson) {
        SCOPED_TRACE("lesson " + n(lesson));
        const auto& b = boardInfo(lesson);
        CourseRun course;
        course.run(openLessons(lesson) + "click " + startg(lesson));
        // A board of p pages has p - 2 turns made by the narration, since the start control makes
        // the one from page 1 to 2. With 6 pages, i runs from 0 to 3 and advance[3] leads from
        // page 5 to page 6.
        for (int i = 0; i < b.pages - 2; ++i) {
            const int page = i + 2, advance = b.advance[std::size_t(i)];
            SCOPED_TRACE("advance frame " + n(advance));
            // Runs to the frame just before the advance frame. The distance is taken from the
            // current frame because each turn makes the speech jump to a label, so a sum of
            // earlier ticks would be wrong.
            course.run("tick " + n(advance - 1 - course.frame(narrationOf(lesson))));
            EXPECT_SCRIPT(course, boardOn(lesson, page) + speaking(lesson, advance - 1) + "tick 1\n" +
                                      boardOn(lesson, page + 1) +
                                      speaking(lesson, labelFrame(course, lesson, page + 1)));
            // The label lies after the advance frame that leads into its page.
            EXPECT_GT(labelFrame(course, lesson, page + 1), advance);
            // The sound has to follow the jump: it is heard at the label's frame, not where it
            // stood before the page turned.
            EXPECT_EQ(narrationHeard(course), heard(lesson, labelFrame(course, lesson, page + 1)));
        }
        // No page is left to turn after the last label, so the speech runs on to its final stop.
        // The 30 extra ticks show that it stays there, and that the board neither moves on nor
        // wraps round.
        course.run("tick " + n(b.finalStop - 1 - course.frame(narrationOf(lesson))));
        EXPECT_SCRIPT(course, speaking(lesson, b.finalStop - 1) + "tick 1\nexpect " + narrationOf(lesson) +
                                  " frame=" + n(b.finalStop) + " playing=no\ntick 30\nexpect " + narrationOf(lesson) +
                                  " frame=" + n(b.finalStop) + " playing=no\n" + boardOn(lesson, b.pages));
        EXPECT_EQ(narrationHeard(course), "");
    }
}

TEST(Board, PagingByHandMovesTheSpeechToTheStartOfEachPage) {
    for (int lesson = 1; lesson <= 6; ++lesson) {
        SCOPED_TRACE("lesson " + n(lesson));
        const auto& b = boardInfo(lesson);
        CourseRun course;
        // The three ticks take the speech off the frame it was sent to. Every page step below ends
        // in the same way, so a click that failed to move the speech would show as a wrong frame.
        course.run(openLessons(lesson) + "click " + startg(lesson) + "\ntick 3");
        for (int page = 3; page <= b.pages; ++page) {
            SCOPED_TRACE("forward to page " + n(page));
            EXPECT_SCRIPT(course, "click " + nextg(lesson) + "\n" + boardOn(lesson, page) +
                                      speaking(lesson, pageStart(course, lesson, page)) + "tick 3\n");
        }
        // On the last page next changes nothing, and the speech goes on.
        const int at = course.frame(narrationOf(lesson));
        EXPECT_SCRIPT(course, "click " + nextg(lesson) + "\n" + boardOn(lesson, b.pages) + speaking(lesson, at) +
                                  "tick 1\n" + speaking(lesson, at + 1));
        // Goes down to page 2 only. That last step sends the speech to frame 2 and then ticks 3,
        // which is where the frame 5 in the check after this loop comes from.
        for (int page = b.pages - 1; page >= 2; --page) {
            SCOPED_TRACE("back to page " + n(page));
            EXPECT_SCRIPT(course, "click " + prevg(lesson) + "\n" + boardOn(lesson, page) +
                                      speaking(lesson, pageStart(course, lesson, page)) + "tick 3\n");
        }
        // Back onto the start page leaves the speech alone; back on it again
        // changes nothing. Next then steps one page at a time again.
        EXPECT_SCRIPT(course, "click " + prevg(lesson) + "\n" + boardOn(lesson, 1) + speaking(lesson, 5) + "click " +
                                  prevg(lesson) + "\n" + boardOn(lesson, 1) + "click " + startg(lesson) + "\n" +
                                  boardOn(lesson, 2) + speaking(lesson, 2) + "click " + nextg(lesson) + "\n" +
                                  boardOn(lesson, 3) + speaking(lesson, labelFrame(course, lesson, 3)));
    }
}

TEST(Board, PreviousDoesNothingUntilItsWiringPageHasBeenEntered) {
    for (int lesson = 1; lesson <= 6; ++lesson) {
        const auto& b = boardInfo(lesson);
        SCOPED_TRACE("lesson " + n(lesson) + ", wired on page " + n(b.prevWiredOn));
        CourseRun course;
        course.run(openLessons(lesson) + "click " + startg(lesson));
        // Each round first shows that previous changes neither the page nor the speech, then uses
        // next to go on. When the loop ends, the board has just entered the wiring page and
        // nothing else has been clicked there.
        for (int page = 2; page < b.prevWiredOn; ++page) {
            const int at = course.frame(narrationOf(lesson));
            EXPECT_SCRIPT(course, "click " + prevg(lesson) + "\n" + boardOn(lesson, page) + speaking(lesson, at) +
                                      "click " + nextg(lesson) + "\n");
        }
        // The same click that did nothing on the earlier pages now turns back one page and moves
        // the speech to that page's start.
        EXPECT_SCRIPT(course, boardOn(lesson, b.prevWiredOn) + "click " + prevg(lesson) + "\n" +
                                  boardOn(lesson, b.prevWiredOn - 1) +
                                  speaking(lesson, pageStart(course, lesson, b.prevWiredOn - 1)));
    }
}

TEST(Board, BackOntoTheStartPageTheNextAdvanceFrameRestartsTheSpeech) {
    CourseRun course;
    // Page 2, then 3, then back to 2, which sends the speech to frame 2, then back to 1, which
    // leaves the speech running from there.
    course.run(openLessons(1) + "click " + startg(1) + "\nclick " + nextg(1) + "\nclick " + prevg(1) + "\nclick " +
               prevg(1));
    const int advance = boardInfo(1).advance[0];
    // The speech stands on frame 2, so advance - 3 ticks bring it to advance - 1. The advance
    // frame then turns one page on from wherever the board is, here from 1 to 2, and not to the
    // page 3 it leads to in an undisturbed run. Entering page 2 sends the speech back to frame 2.
    EXPECT_SCRIPT(course, boardOn(1, 1) + speaking(1, 2) + "tick " + n(advance - 3) + "\n" + boardOn(1, 1) +
                              speaking(1, advance - 1) + "tick 1\n" + boardOn(1, 2) + speaking(1, 2));
}

TEST(Board, AfterTheSpeechHasEndedPagesStillTurnAndPlayTheirStretch) {
    const auto& b = boardInfo(1);
    CourseRun course;
    // More ticks than the speech needs, since it starts on frame 2 and skips frames at each turn.
    // The surplus is harmless because the speech stays on its final stop.
    course.run(openLessons(1) + "click " + startg(1) + "\ntick " + n(b.finalStop));
    const int lastAdvance = b.advance[std::size_t(b.pages - 3)];
    // Going back to page 5 starts the ended speech at that page's label. It then plays through the
    // last advance frame, turns to page 6 and stops at the end as before. Next on the last page
    // does not start it again, while two steps back to page 4 do.
    EXPECT_SCRIPT(course,
                  boardOn(1, 6) + "expect " + narrationOf(1) + " frame=" + n(b.finalStop) + " playing=no\nclick " +
                      prevg(1) + "\n" + boardOn(1, 5) + speaking(1, labelFrame(course, 1, 5)) + "tick " +
                      n(lastAdvance - labelFrame(course, 1, 5)) + "\n" + boardOn(1, 6) +
                      speaking(1, labelFrame(course, 1, 6)) + "tick " + n(b.finalStop - labelFrame(course, 1, 6)) +
                      "\nexpect " + narrationOf(1) + " frame=" + n(b.finalStop) + " playing=no\nclick " + nextg(1) +
                      "\n" + boardOn(1, 6) + "click " + prevg(1) + "\nclick " + prevg(1) + "\n" + boardOn(1, 4) +
                      speaking(1, labelFrame(course, 1, 4)));
}

TEST(Board, StartingOneBoardsSpeechLeavesAnotherPlaying) {
    CourseRun course;
    course.run(openLessons(2) + "click " + startg(1) + "\ntick 10\nclick " + startg(2));
    // The first speech has gone from frame 2 to 12 in 10 ticks. The second starts on its own frame
    // 2, and both sounds are heard at once.
    EXPECT_SCRIPT(course, speaking(1, 12) + speaking(2, 2));
    EXPECT_EQ(narrationHeard(course), heard(1, 12) + heard(2, 2));
}

TEST(Stage, OpeningAnotherStageSilencesTheSpeechAndTheBoardKeepsItsPage) {
    CourseRun course;
    course.run(openLessons(1) + "click " + startg(1) + "\nclick " + nextg(1) + "\ntick 10");
    // The click alone does not silence the speech, which still stands 10 frames past the label of
    // page 3. Silence comes with the next tick, when stage 2 enters its opening run. Board 1 stays
    // on page 3 throughout, and board 2 appears on page 1.
    EXPECT_SCRIPT(course, boardOn(1, 3) + "click " + N::tab(5) + "\n" + speaking(1, labelFrame(course, 1, 3) + 10) +
                              "tick 1\nexpect " + N::stage(2) + " frame=" + n(L::stage::openingFirst) + "\n" +
                              allNarrationSilent() + boardOn(1, 3) + "tick " + n(tabOpens) + "\n" + boardOn(1, 3) +
                              boardOn(2, 1) + allNarrationSilent());
}

TEST(Stage, ClosingPutsItsBoardBackOnPageOneAndSilencesAllSpeech) {
    for (int lesson = 1; lesson <= 6; ++lesson) {
        SCOPED_TRACE("lesson " + n(lesson));
        // The first two stages reset one frame into their closing run.
        const bool late = lesson == 1 || lesson == 4;
        CourseRun course;
        course.run(openLessons(lesson));
        // Gives board 1 a page and a speech of its own. The closing stage must silence that speech
        // too, but must leave the board on page 2.
        if (lesson > 1) course.run("click " + startg(1));
        course.run("click " + startg(lesson) + "\nclick " + nextg(lesson) + "\ntick 5");
        // Read before the closing click, since the stages that reset late still have their speech
        // on this very frame after it.
        const int at = course.frame(narrationOf(lesson));
        std::string script = "click " + target(tabOf(lesson)) + "\nexpect " + N::stage(lesson) +
                             " frame=" + n(L::stage::closingFirst) + "\n";
        if (late) script += boardOn(lesson, 3) + speaking(lesson, at) + "tick 1\n";
        // By this point both kinds of stage have reset, the late ones by way of the extra tick
        // added above.
        script += boardOn(lesson, 1) + allNarrationSilent();
        if (lesson > 1) script += boardOn(1, 2);
        script += "tick " + n(tabCloses) + "\nexpect " + N::stage(lesson) + " frame=1 playing=no\nexpect " +
                  N::board(lesson) + " present=no\n";
        if (lesson > 1) script += "expect " + N::stage(1) + " frame=" + n(L::stage::open) + "\n" + boardOn(1, 2);
        // Opening the stage again must bring the board back on page 1, not on the page 3 it was
        // left on.
        script += "click " + N::tab(tabOf(lesson)) + "\ntick " + n(tabOpens) + "\n" + boardOn(lesson, 1);
        EXPECT_SCRIPT(course, script);
    }
}

// A page turned while the stage closes would start speech that goes on
// after the board is gone; the board's controls do nothing by then.
TEST(Stage, ABoardsControlsDoNothingOnceItsStageBeginsToClose) {
    // One stage that resets a frame late and one that resets at once.
    for (int lesson : {1, 2}) {
        SCOPED_TRACE("lesson " + n(lesson));
        CourseRun course;
        // The two ticks after the closing click are enough for either kind of reset, so the start
        // control is tried on a board that is already back on page 1 but still present.
        course.run(openLessons(lesson) + "click " + startg(lesson) + "\nclick " + nextg(lesson) + "\nclick " +
                   prevg(lesson) + "\nclick " + target(tabOf(lesson)) + "\ntick 2");
        EXPECT_SCRIPT(course, boardOn(lesson, 1) + "click " + startg(lesson) + "\n" + boardOn(lesson, 1) +
                                  "tick 1\nclick " + startg(lesson) + "\n" + allNarrationSilent() + "tick " +
                                  n(tabCloses) + "\n" + allNarrationSilent() + "expect " + N::board(lesson) +
                                  " present=no\n");
    }
}

TEST(Narration, AnAdvanceFrameWithNoBoardPresentDoesNothing) {
    const int advance = boardInfo(1).advance[0];
    CourseRun closed;
    closed.run(mainScreen + "gotoplay " + narrationOf(1) + " " + n(advance - 3) + "\ntick 10");
    // The advance frame is reached after 3 of the 10 ticks. The speech then plays straight on for
    // 7 more, to advance + 7. Had it jumped to the next page's label, which lies after the advance
    // frame, it would stand further on.
    EXPECT_SCRIPT(closed, speaking(1, advance + 7));
    // The same run with the menu open but the stage still closed on frame 1, so that here too
    // there is no board to turn.
    CourseRun stageClosed;
    stageClosed.run(openMenu + "gotoplay " + narrationOf(1) + " " + n(advance - 3) + "\ntick 10");
    EXPECT_SCRIPT(stageClosed, speaking(1, advance + 7) + "expect " + N::stage(1) + " frame=1\n");
}

}  // namespace
}  // namespace sectionstest
