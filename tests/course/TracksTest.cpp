// The sound tracks' cue stops and what they hear.

#include "CourseRun.h"

namespace coursetest {
namespace {

namespace L = content::layout;

TEST(CueStops, WithNoPauseChosenASentenceEndsWithTheTrackStoppedAndNothingElse) {
    CourseRun course;
    course.run("tick 202\nclick nextb");
    course.speakToEnd(2);
    EXPECT_SCRIPT(course, "expect mysound playing=no\nexpect timerr.delaytime frame=1 playing=no\ntick 400\n"
                          "expect txtcon frame=2\n");
    EXPECT_EQ(course.run("print sound").find("mysound "), std::string::npos);
}

TEST(CueStops, ATrackSpeaksFromItsLabelToTheFirstCueAfterIt) {
    CourseRun course;
    course.run("tick 202\ngoto txtcon 150");
    const auto s = course.span(150);
    EXPECT_SCRIPT(course, "expect mysound2 frame=" + n(s.labelFrame) + "\ntick " + n(s.cueFrame - s.labelFrame - 1) +
                              "\nexpect mysound2 playing=yes\ntick\nexpect mysound2 frame=" + n(s.cueFrame) +
                              " playing=no\n");
}

TEST(CueStops, AHiddenSelectorsLabelIsReadTheSame) {
    CourseRun course;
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
    EXPECT_SCRIPT(course, "expect timerr.delaytime frame=226 playing=yes\n");
    course.run("gotoplay mysound2 " + n(course.span(83).cueFrame - 1) + "\ntick 1");
    EXPECT_SCRIPT(course, "expect mysound2 playing=no\nexpect timerr.delaytime frame=216 label=t4 playing=yes\n");
}

TEST(CueStops, ChangingThePauseWhileASentenceIsSpokenAppliesAtItsEnd) {
    CourseRun course;
    course.run("tick 202\nclick nextb\nclick clock\nclick movieClip_5\ntick 2\nclick movieClip_5");
    course.speakToEnd(2);
    EXPECT_SCRIPT(course, "expect timerr.delaytime label=t2 playing=yes\n");
}

TEST(CueStops, SteppingFromPage82To83LeavesTheFirstTrackSpeakingUntilItsCueStop) {
    CourseRun course;
    course.run("tick 202\nclick clock\nclick movieClip_5\ngoto txtcon 82");
    const auto s82 = course.span(82);
    course.run("tick " + n(s82.cueFrame - s82.labelFrame - 5) + "\nclick nextb");
    EXPECT_SCRIPT(course, "expect mysound playing=yes\nexpect mysound2 label=s83 playing=yes\nexpect txtcon frame=83\n");
    // Five frames on, the first track's cue stop starts the countdown, which
    // moves the strip on once: page 84 then speaks.
    EXPECT_SCRIPT(course, "tick 5\nexpect mysound playing=no\nexpect timerr.delaytime label=t1 playing=yes\n"
                          "tick 23\nexpect txtcon frame=83\ntick 1\nexpect txtcon frame=84 playing=no\n"
                          "expect mysound2 label=s84 playing=yes\n");
}

TEST(TimelineSound, IsHeardFromTheFramesSampleAndFallsSilentWhenStopped) {
    CourseRun course;
    course.run("tick 202\ngoto txtcon 5\ntick 4");
    const auto s = course.span(5);
    const std::string heard = course.run("print sound");
    EXPECT_NE(heard.find("sound mysound frame=" + n(s.labelFrame + 4) + "\n"), std::string::npos) << heard;
    course.run("click puseb");
    EXPECT_EQ(course.run("print sound").find("mysound "), std::string::npos);
}

TEST(TimelineSound, TrackLayoutsHoldEverySentenceAndTheirCueCounts) {
    CourseRun course;
    for (int t = 0; t < 4; ++t) {
        const auto& symbol = course.at(content::names::tracks[t]).get()->symbol();
        EXPECT_EQ(int(symbol.marked(L::cueMark)->size()), L::tracks[t].cueFrames);
        for (int page = L::tracks[t].firstPage; page <= L::tracks[t].lastPage; ++page) {
            const auto s = course.span(page);
            EXPECT_GT(s.cueFrame, s.labelFrame) << "sentence " << page;
            EXPECT_GT(s.labelFrame, 1);
        }
    }
}

}  // namespace
}  // namespace coursetest
