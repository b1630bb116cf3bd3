// The lesson menu: what each of the ten items sets, and selection against
// a running sentence, a pending advance and an open vocabulary page.

#include "CourseRun.h"

namespace coursetest {
namespace {

namespace L = content::layout;

// Each lesson gets a fresh course, so nothing set by one choice can satisfy the checks of the
// next.
TEST(LessonItems, EachSetsStripTitleHeadingVocabularyAndStartsItsFirstSentence) {
    for (const auto& lesson : L::lessons) {
        SCOPED_TRACE("lesson " + n(lesson.number));
        CourseRun course;
        // Starting from page 2 makes the choice a real page change for lesson 1 as well, whose
        // first page is 1.
        course.run("tick 202\nclick nextb\ntick 3");  // page 2 is speaking
        const std::string track = content::names::tracks[L::trackOfPage(lesson.firstPage)].data();
        EXPECT_SCRIPT(course, "click lessonmovie.*.lesson" + n(lesson.number) + "\nexpect txtcon frame=" +
                                  n(lesson.firstPage) + " playing=no\nexpect lessontitel frame=" + n(lesson.number) +
                                  " playing=no\nexpect conver1 label=" + std::string(lesson.headingLabel) +
                                  "\nexpect voc label=" + std::string(lesson.vocabularyLabel) + " playing=no\nexpect " +
                                  track + " label=s" + n(lesson.firstPage) +
                                  " playing=yes\n"
                                  "expect persons label=" +
                                  std::string(L::speakerOfPage(lesson.firstPage)) + "\n");
        // The tracks other than the lesson's own must be silent. This catches page 2's sentence
        // running on when the lesson speaks from another track.
        for (int t = 0; t < 4; ++t) {
            if (t == L::trackOfPage(lesson.firstPage)) continue;
            EXPECT_FALSE(course.at(content::names::tracks[t]).playing()) << "track " << t + 1;
        }
    }
}

TEST(LessonItems, AreHoverControlsMarkedAsButtons) {
    CourseRun course;
    EXPECT_SCRIPT(course,
                  "expect lessonmovie.*.lesson3 hand=yes playing=no\nenter lessonmovie.*.lesson3\n"
                  "expect lessonmovie.*.lesson3 playing=yes\n");
}

TEST(LessonItems, LessonOneRestartsSentenceOneEvenOnPageOne) {
    CourseRun course;
    course.run("tick 202");
    course.run(restartSentence1);
    // The sentence is run out first, so that the track playing after the click can only come from
    // the click, though the page stays 1 throughout.
    course.speakToEnd(1);
    EXPECT_SCRIPT(course, "click lessonmovie.*.lesson1\nexpect mysound label=s1 playing=yes\nexpect txtcon frame=1\n");
}

TEST(LessonItems, OtherLessonsOnTheirOwnFirstPageStartNothing) {
    CourseRun course;
    course.run("tick 202\nclick lessonmovie.*.lesson3\ntick 4");
    // The four ticks have moved the track off the sentence's start, so a restart would show as a
    // different frame. No tick lies between this reading and the check.
    const int speaking = course.frame("mysound");
    EXPECT_SCRIPT(course, "click lessonmovie.*.lesson3\nexpect mysound frame=" + n(speaking) + " playing=yes\n");
    // With the sentence over, the same choice leaves the track on its cue stop, while title and
    // vocabulary still stand at lesson 3.
    course.speakToEnd(41);
    EXPECT_SCRIPT(course, "click lessonmovie.*.lesson3\nexpect mysound playing=no frame=" +
                              n(course.span(41).cueFrame) + "\nexpect lessontitel frame=3\nexpect voc label=textls3\n");
}

TEST(LessonItems, SelectionDuringAPauseCancelsTheAdvance) {
    CourseRun course;
    course.run("tick 202\nclick clock\nclick movieClip_5");
    course.run(restartSentence1);
    course.speakToEnd(1);
    // Lesson 2 begins on page 17. The 30 ticks outlast pause 1, so a countdown still running would
    // have turned the page to 18.
    EXPECT_SCRIPT(course,
                  "tick 5\nclick lessonmovie.*.lesson2\nexpect timerr.delaytime frame=1 playing=no\n"
                  "tick 30\nexpect txtcon frame=17\n");
}

TEST(LessonItems, SelectionSilencesAnotherTracksSentence) {
    CourseRun course;
    // Three moves are tried: from the first track to the third, within the first track, and from
    // the fourth back to the first. In the second, silencing the old sentence must not also stop
    // the new one, as both use mysound.
    course.run("tick 202\nclick lessonmovie.*.lesson2\ntick 3\nclick lessonmovie.*.lesson7");
    EXPECT_SCRIPT(course, "expect mysound playing=no\nexpect mysound3 label=s187 playing=yes\n");
    CourseRun sameTrack;
    sameTrack.run("tick 202\nclick lessonmovie.*.lesson2\ntick 3\nclick lessonmovie.*.lesson3");
    EXPECT_SCRIPT(sameTrack, "expect mysound label=s41 playing=yes\n");
    CourseRun fourth;
    fourth.run("tick 202\ngoto txtcon 270\ntick 3\nclick lessonmovie.*.lesson1");
    EXPECT_SCRIPT(fourth, "expect mysound4 playing=no\nexpect mysound label=s1 playing=yes\n");
}

TEST(LessonItems, SelectionClosesAnOpenVocabularyPageAtOnce) {
    CourseRun course;
    // The vocabulary clip runs from frame 1 and stops open on 15 after 14 ticks. Choosing lesson 6
    // puts it straight on 139, stopped, and the next opening runs 15 ticks to 154.
    course.run("tick 202\nclick vocabulary\ntick 14");
    EXPECT_SCRIPT(course,
                  "expect voc frame=15 playing=no\nclick lessonmovie.*.lesson6\nexpect voc frame=139 playing=no\n"
                  "click vocabulary\ntick 15\nexpect voc frame=154 playing=no\n");
}

// Moves the title clip directly, without the menu, to show that the title's own frames set the
// heading. Frame numbers equal lesson numbers, and one course serves for all of them.
TEST(TitleClip, EachFrameSetsItsLessonsHeading) {
    CourseRun course;
    for (const auto& lesson : L::lessons)
        EXPECT_SCRIPT(course, "goto lessontitel " + n(lesson.number) + "\nexpect conver1 label=" +
                                  std::string(lesson.headingLabel) + " playing=no\nexpect lessontitel playing=no\n");
}

}  // namespace
}  // namespace coursetest
