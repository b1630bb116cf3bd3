// The strip's colour swatches, the text toggle and the master volume.

#include "CourseRun.h"

namespace coursetest {
namespace {

// The swatches start hidden, so the first click on color opens them and the last one closes them.
// The strip's colour must read none until a swatch is used.
TEST(Swatches, ToggleShowsAndHidesAllThreeAndEachSetsItsOwnTransform) {
    CourseRun course;
    course.run("tick 202");
    EXPECT_SCRIPT(course,
                  "click color\nexpect orangecolor visible=yes\nexpect witecolor visible=yes\n"
                  "expect bluecolor visible=yes\nexpect txtcon color=none\n");
    struct Case {
        const char* swatch;
        const char* transform;
    };
    // Each swatch is clicked twice and must keep its transform and stay visible, so a swatch sets
    // its colour and doesn't switch it off. Because the transforms differ, a value left over from
    // the previous swatch would fail the next case.
    for (const Case c : {Case{"orangecolor", "0.996,0.478,0.082,1,0,0,0,0"},
                         Case{"bluecolor", "16711680,1,1,1,0,0,0,0"}, Case{"witecolor", "10,10,10,1,0,0,0,0"}}) {
        SCOPED_TRACE(c.swatch);
        EXPECT_SCRIPT(course, "click " + std::string(c.swatch) + "\nclick " + c.swatch +
                                  "\nexpect txtcon color=" + c.transform + "\nexpect " + c.swatch + " visible=yes\n");
    }
    EXPECT_SCRIPT(course,
                  "click color\nexpect orangecolor visible=no\nexpect bluecolor visible=no\n"
                  "expect witecolor visible=no\n");
}

// The strip goes to page 2 and then to page 106, where lesson 5 starts, and neither jump may reset
// the colour.
TEST(Swatches, TheTransformStaysAcrossPagesAndLessons) {
    CourseRun course;
    course.run("tick 202\nclick color\nclick orangecolor\nclick nextb\nclick lessonmovie.*.lesson5");
    EXPECT_SCRIPT(course, "expect txtcon frame=106 color=0.996,0.478,0.082,1,0,0,0,0\n");
}

// With the text hidden and pause 1 chosen, the end of sentence 1 starts the countdown. The tick
// after its stop frame turns the strip to page 2 and speaks s2, still hidden, and showing the
// strip again finds it on that page.
TEST(TextToggle, HidesTheStripWhileTheLessonGoesOnSpeaking) {
    CourseRun course;
    course.run("tick 202\nclick s1a\nclick clock\nclick movieClip_5");
    EXPECT_SCRIPT(course, "expect txtcon visible=no\n");
    course.run(restartSentence1);
    course.speakToEnd(1);
    course.run("tick 23");  // pause 1 runs from its label to its stop frame
    EXPECT_SCRIPT(course,
                  "tick 1\nexpect txtcon frame=2 visible=no\nexpect mysound label=s2 playing=yes\n"
                  "click s1a\nexpect txtcon visible=yes frame=2\n");
}

TEST(Volume, OnlyAThumbDragSetsTheMasterVolume) {
    CourseRun course;
    // Moving the thumb with set changes its position without a drag, so the volume still prints 1.
    EXPECT_EQ(course.run("print volume\nset volume.sc 0.25\nprint volume"), "volume 1\nvolume 1\n");
    EXPECT_EQ(course.run("drag volume.sc 0\nprint volume\ndrag volume.sc 0.6\nprint volume"), "volume 0\nvolume 0.6\n");
}

TEST(MusicSwitch, SilencesTheMusicAloneUntilUsedAgainWhateverTheFocus) {
    CourseRun course;
    course.run("tick 202\ndrag volume.sc 0.5\nclick nextb");
    // The prefix ends at the dot so that it matches whichever of the music clips is sounding.
    const std::string music = "sound soundbackground.";
    EXPECT_NE(course.run("print sound").find(music), std::string::npos);
    EXPECT_SCRIPT(course, "click volume.musicb\nexpect volume.musicb frame=2\n");
    // Off: no music, and coming back to the front does not bring it back;
    // the speech and the master volume are untouched.
    const std::string off = course.run("print sound\nfocus lost\nfocus gained\ntick 5\nprint sound\nprint volume");
    EXPECT_EQ(off.find(music), std::string::npos) << off;
    EXPECT_NE(off.find("sound mysound "), std::string::npos) << off;
    EXPECT_NE(off.find("volume 0.5"), std::string::npos) << off;
    // On again: the music plays, and follows the focus as before.
    EXPECT_SCRIPT(course, "click volume.musicb\nexpect volume.musicb frame=1\ntick\n");
    EXPECT_NE(course.run("print sound").find(music + "soundown"), std::string::npos);
    EXPECT_EQ(course.run("focus lost\nprint sound").find(music), std::string::npos);
    EXPECT_NE(course.run("focus gained\ntick\nprint sound").find(music), std::string::npos);
}

}  // namespace
}  // namespace coursetest
