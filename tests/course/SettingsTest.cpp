// The strip's colour swatches, the text toggle and the master volume.

#include "CourseRun.h"

namespace coursetest {
namespace {

TEST(Swatches, ToggleShowsAndHidesAllThreeAndEachSetsItsOwnTransform) {
    CourseRun course;
    course.run("tick 202");
    EXPECT_SCRIPT(course, "click color\nexpect orangecolor visible=yes\nexpect witecolor visible=yes\n"
                          "expect bluecolor visible=yes\nexpect txtcon color=none\n");
    struct Case {
        const char* swatch;
        const char* transform;
    };
    for (const Case c : {Case{"orangecolor", "0.996,0.478,0.082,1,0,0,0,0"}, Case{"bluecolor", "16711680,1,1,1,0,0,0,0"},
                         Case{"witecolor", "10,10,10,1,0,0,0,0"}}) {
        SCOPED_TRACE(c.swatch);
        EXPECT_SCRIPT(course, "click " + std::string(c.swatch) + "\nclick " + c.swatch + "\nexpect txtcon color=" +
                                  c.transform + "\nexpect " + c.swatch + " visible=yes\n");
    }
    EXPECT_SCRIPT(course, "click color\nexpect orangecolor visible=no\nexpect bluecolor visible=no\n"
                          "expect witecolor visible=no\n");
}

TEST(Swatches, TheTransformStaysAcrossPagesAndLessons) {
    CourseRun course;
    course.run("tick 202\nclick color\nclick orangecolor\nclick nextb\nclick lessonmovie.*.lesson5");
    EXPECT_SCRIPT(course, "expect txtcon frame=106 color=0.996,0.478,0.082,1,0,0,0,0\n");
}

TEST(TextToggle, HidesTheStripWhileTheLessonGoesOnSpeaking) {
    CourseRun course;
    course.run("tick 202\nclick s1a\nclick clock\nclick movieClip_5");
    EXPECT_SCRIPT(course, "expect txtcon visible=no\n");
    course.run(restartSentence1);
    course.speakToEnd(1);
    course.run("tick 23");  // pause 1 runs from its label to its stop frame
    EXPECT_SCRIPT(course, "tick 1\nexpect txtcon frame=2 visible=no\nexpect mysound label=s2 playing=yes\n"
                          "click s1a\nexpect txtcon visible=yes frame=2\n");
}

TEST(Volume, OnlyAThumbDragSetsTheMasterVolume) {
    CourseRun course;
    EXPECT_EQ(course.run("print volume\nset volume.sc 0.25\nprint volume"), "volume 1\nvolume 1\n");
    EXPECT_EQ(course.run("drag volume.sc 0\nprint volume\ndrag volume.sc 0.6\nprint volume"), "volume 0\nvolume 0.6\n");
}

}  // namespace
}  // namespace coursetest
