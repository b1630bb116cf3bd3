// The sound tracks' cue stops and what they hear.

#include "CourseRun.h"

namespace coursetest {
namespace {

namespace L = content::layout;

TEST(CueStops, WithNoPauseChosenASentenceEndsWithTheTrackStoppedAndNothingElse) {
    CourseRun course;
    course.run("tick 202\nclick nextb");
    course.speakToEnd(2);
    // The 400 further ticks give a wrongly started countdown time to turn the page; the strip must
    // still be on page 2.
    EXPECT_SCRIPT(course,
                  "expect mysound playing=no\nexpect timerr.delaytime frame=1 playing=no\ntick 400\n"
                  "expect txtcon frame=2\n");
    // The space after the name keeps this from matching mysound2 and the other tracks.
    EXPECT_EQ(course.run("print sound").find("mysound "), std::string::npos);
}

TEST(CueStops, ATrackSpeaksFromItsLabelToTheFirstCueAfterIt) {
    CourseRun course;
    course.run("tick 202\ngoto txtcon 150");
    const auto s = course.span(150);
    // The first ticks end one frame before the cue and the last lands on it. With a label at 100
    // and a cue at 140, 39 ticks reach 139, still playing, and the 40th stops the track at 140.
    EXPECT_SCRIPT(course, "expect mysound2 frame=" + n(s.labelFrame) + "\ntick " + n(s.cueFrame - s.labelFrame - 1) +
                              "\nexpect mysound2 playing=yes\ntick\nexpect mysound2 frame=" + n(s.cueFrame) +
                              " playing=no\n");
}

TEST(CueStops, AHiddenSelectorsLabelIsReadTheSame) {
    CourseRun course;
    // Three clicks on movieClip_5 choose pause 3, and the second click on clock hides the selector
    // again before the sentence ends.
    course.run("tick 202\nclick clock\nclick movieClip_5\nclick movieClip_5\nclick movieClip_5\nclick clock");
    course.run(restartSentence1);
    course.speakToEnd(1);
    EXPECT_SCRIPT(course, "expect timerr visible=no\nexpect timerr.delaytime label=t3 playing=yes\n");
}

TEST(CueStops, ACueStopWhileTheCountdownRunsRestartsItFromTheChosenLabel) {
    CourseRun course;
    course.run("tick 202\nclick clock\nclick movieClip_5\nclick movieClip_5\nclick movieClip_5\nclick movieClip_5");
    course.run(restartSentence1);
    course.speakToEnd(1);
    // Pause 4 is running when another track reaches a cue stop.
    course.run("tick 10");
    // Label t4 is at frame 216, so ten ticks after the cue stop the countdown stands at 226.
    EXPECT_SCRIPT(course, "expect timerr.delaytime frame=226 playing=yes\n");
    // Puts the second track one frame before the cue of sentence 83, so a single tick reaches it.
    // The countdown must go back to 216; left running, it would be at 227.
    course.run("gotoplay mysound2 " + n(course.span(83).cueFrame - 1) + "\ntick 1");
    EXPECT_SCRIPT(course, "expect mysound2 playing=no\nexpect timerr.delaytime frame=216 label=t4 playing=yes\n");
}

TEST(CueStops, ChangingThePauseWhileASentenceIsSpokenAppliesAtItsEnd) {
    CourseRun course;
    // Pause 1 is chosen and then pause 2 while sentence 2 is spoken. The countdown starts at t2,
    // so the choice is read at the cue stop and not when the sentence began.
    course.run("tick 202\nclick nextb\nclick clock\nclick movieClip_5\ntick 2\nclick movieClip_5");
    course.speakToEnd(2);
    EXPECT_SCRIPT(course, "expect timerr.delaytime label=t2 playing=yes\n");
}

TEST(CueStops, SteppingAcrossATrackBoundaryWhileSpeakingLeavesOnlyTheNewSentenceSpeaking) {
    // Both ways over each boundary between two tracks, five frames before the
    // old sentence's end: the old track falls silent at once, so its cue stop
    // never comes and starts no countdown of its own.
    struct Case {
        int from, to;
    };
    for (const Case c : {Case{82, 83}, Case{83, 82}, Case{175, 176}, Case{176, 175}, Case{259, 260}, Case{260, 259}}) {
        SCOPED_TRACE(n(c.from) + " to " + n(c.to));
        CourseRun course;
        course.run("tick 202\nclick clock\nclick movieClip_5\ngoto txtcon " + n(c.from));
        const auto old = course.span(c.from);
        // Stops five frames short of the old cue, so the five ticks that follow cover the moment
        // the old track would have reached it. The countdown still resting on frame 1 shows that
        // it didn't.
        course.run("tick " + n(old.cueFrame - old.labelFrame - 5) + "\nclick " + (c.to > c.from ? "nextb" : "prevb"));
        const std::string oldTrack(content::names::tracks[L::trackOfPage(c.from)]);
        const std::string newTrack(content::names::tracks[L::trackOfPage(c.to)]);
        EXPECT_SCRIPT(course, "expect " + oldTrack + " playing=no\nexpect " + newTrack + " label=s" + n(c.to) +
                                  " playing=yes\ntick 5\nexpect timerr.delaytime frame=1 playing=no\n");
        const std::string heard = course.run("print sound");
        EXPECT_EQ(heard.find("sound " + oldTrack + " "), std::string::npos) << heard;
        EXPECT_NE(heard.find("sound " + newTrack + " "), std::string::npos) << heard;
        // The new sentence's own end starts the pause as usual.
        course.speakToEnd(c.to);
        // The page must still be the new one here, since the pause has only begun.
        EXPECT_SCRIPT(course, "expect timerr.delaytime label=t1 playing=yes\nexpect txtcon frame=" + n(c.to) + "\n");
    }
}

TEST(TimelineSound, IsHeardFromTheFramesSampleAndFallsSilentWhenStopped) {
    CourseRun course;
    course.run("tick 202\ngoto txtcon 5\ntick 4");
    const auto s = course.span(5);
    const std::string heard = course.run("print sound");
    // Four ticks after the label the sound must be reported four frames on, so what is heard
    // follows the track's frame.
    EXPECT_NE(heard.find("sound mysound frame=" + n(s.labelFrame + 4) + "\n"), std::string::npos) << heard;
    course.run("click puseb");
    EXPECT_EQ(course.run("print sound").find("mysound "), std::string::npos);
}

TEST(TimelineSound, TrackLayoutsHoldEverySentenceAndTheirCueCounts) {
    CourseRun course;
    for (int t = 0; t < 4; ++t) {
        const auto& symbol = course.at(content::names::tracks[t]).get()->symbol();
        // A cue added or lost anywhere on a track shows here, even one that no sentence's span
        // would reveal.
        EXPECT_EQ(int(symbol.marked(L::cueMark)->size()), L::tracks[t].cueFrames);
        for (int page = L::tracks[t].firstPage; page <= L::tracks[t].lastPage; ++page) {
            const auto s = course.span(page);
            EXPECT_GT(s.cueFrame, s.labelFrame) << "sentence " << page;
            // No sentence may start on a track's first frame.
            EXPECT_GT(s.labelFrame, 1);
        }
    }
}

}  // namespace
}  // namespace coursetest
