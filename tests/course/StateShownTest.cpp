// What the main screen shows of where the learner is and what is on: the
// lesson marked in the list, the play control's look, the pause control's
// face, the text row and the chosen colour.

#include "CourseRun.h"

namespace coursetest {
namespace {

namespace L = content::layout;
namespace N = content::names;

// Builds the expectations for both the mark's place and the list page it needs: lesson 5 is on the
// list's first page, lesson 6 on its second.
std::string markOf(int lesson) {
    return "expect " + std::string(N::lessonMark) + " frame=" + n(L::lessonMark::frameOf(lesson)) +
           "\nexpect lessonmovie frame=" + n(L::lessonList::pageOfLesson(lesson)) + "\n";
}

TEST(StateShown, TheListMarksTheLessonOfThePageShown) {
    // How the strip got to the page, and the lesson it belongs to.
    struct Case {
        const char* how;
        // Runs after the introduction's 202 ticks; empty means the main screen is checked
        // untouched.
        std::string script;
        int lesson;
    };
    // Lesson 7 is on the list's second page, so its script turns the list with nextl first. The
    // last case puts the countdown near its end instead of waiting for it, and the strip wraps
    // from page 282 to page 1.
    const Case cases[] = {
        {"at the start", "", 1},
        {"next from 16 to 17", "goto txtcon 16\nclick nextb\n", 2},
        {"next from 158 to 159, onto the list's second page", "goto txtcon 158\nclick nextb\n", 6},
        {"previous from 159 to 158, back to the first page", "goto txtcon 159\nclick prevb\n", 5},
        {"next from 248 to 249", "goto txtcon 248\nclick nextb\n", 10},
        {"lesson 7 chosen", "click nextl\nclick lessonmovie.*.lesson7\n", 7},
        {"lesson 3 chosen, then a page within it", "click lessonmovie.*.lesson3\ngoto txtcon 50\nclick nextb\n", 3},
        {"auto-advance from 282 to 1",
         "goto txtcon 282\nclick clock\nclick movieClip_5\ngoto timerr.delaytime 24\n"
         "play timerr.delaytime\ntick 2\n",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case gets a fresh course, so no page, list position or pause carries over from the
        // one before.
        CourseRun course;
        course.run("tick 202\n" + c.script);
        // The title clip's frame is the lesson number itself, so one number checks the mark, the
        // list and the title together.
        EXPECT_SCRIPT(course, markOf(c.lesson) + "expect lessontitel frame=" + n(c.lesson) + "\n");
    }
    // The mark lets a click through to the lesson under it.
    CourseRun course;
    course.run("tick 202\nclick lessonmovie.*.lesson2");
    EXPECT_SCRIPT(course, "expect " + std::string(N::lessonMark) + " pointer=no\n" + markOf(2));
}

TEST(StateShown, ThePlayControlLooksSpeakingExactlyWhileATrackSpeaks) {
    namespace P = L::playLook;
    const std::string speaking = "expect playlook frame=" + n(P::speaking) + "\n";
    const std::string resting = "expect playlook frame=" + n(P::resting) + "\n";
    CourseRun course;
    EXPECT_SCRIPT(course, "tick 2\n" + speaking);  // sentence 1 starts with the course
    // With the 2 ticks above this makes 202, which ends the introduction. Sentence 1 is over by
    // then, so the control must already rest before anything is clicked.
    course.run("tick 200");
    EXPECT_SCRIPT(course, resting + "expect playlook pointer=no\nclick nextb\n" + speaking);
    course.speakToEnd(2);
    // Each click is followed at once by the look it must give, so a look that lags or sticks fails
    // at that step. Play, pause, stop, a chosen lesson and the vocabulary door are tried in turn.
    EXPECT_SCRIPT(course, resting + "click playb\n" + speaking + "click puseb\n" + resting + "click playb\n" +
                              speaking + "click stopb\n" + resting + "click lessonmovie.*.lesson5\n" + speaking +
                              "click vocabulary\n" + resting);
    // Across a track boundary the new track speaks on alone.
    EXPECT_SCRIPT(course, "goto txtcon 259\ntick 3\nclick nextb\n" + speaking);
    course.speakToEnd(260);
    EXPECT_SCRIPT(course, resting);
}

TEST(StateShown, ThePauseControlShowsThePauseChosenWhetherTheSelectorShowsOrNot) {
    CourseRun course;
    course.run("tick 202");
    // The clock's frame is one more than the pause number: two clicks on movieClip_5 choose pause
    // 2 and give frame 3. Hiding the selector keeps it. One click on movieClip_6 gives frame 2,
    // and of the next two the first reaches frame 1 and the second must stay there.
    EXPECT_SCRIPT(course,
                  "expect clock frame=1\nclick clock\nclick movieClip_5\nclick movieClip_5\n"
                  "expect clock frame=3\nexpect timerr frame=3\nclick clock\nexpect timerr visible=no\n"
                  "expect clock frame=3\nclick clock\nclick movieClip_6\nexpect clock frame=2\n"
                  "click movieClip_6\nclick movieClip_6\nexpect clock frame=1\nexpect timerr frame=1\n");
}

TEST(StateShown, TheTextRowSaysWhetherTheSentenceShows) {
    namespace T = L::textState;
    CourseRun course;
    course.run("tick 202");
    // The strip's visibility and the row's frame are checked after every click, so neither can
    // change without the other.
    EXPECT_SCRIPT(course, "expect textstate frame=" + n(T::shown) +
                              "\nclick s1a\nexpect txtcon visible=no\n"
                              "expect textstate frame=" +
                              n(T::hidden) +
                              "\nclick s1a\nexpect txtcon visible=yes\n"
                              "expect textstate frame=" +
                              n(T::shown) + "\n");
}

TEST(StateShown, TheChosenSwatchIsMarkedAndTheColourRowNamesIt) {
    namespace S = L::swatch;
    // The arguments run orange, blue, white, and all three frames are checked each time, so a
    // swatch left marked after another is chosen fails.
    auto swatchFrames = [](int orange, int blue, int white) {
        return "expect orangecolor frame=" + n(orange) + "\nexpect bluecolor frame=" + n(blue) +
               "\nexpect witecolor frame=" + n(white) + "\n";
    };
    CourseRun course;
    course.run("tick 202");
    // The colour row starts on frame 1 with nothing chosen, then shows 2 for orange, 3 for blue
    // and 4 for white. Choosing white twice must leave it chosen.
    EXPECT_SCRIPT(course, swatchFrames(S::rest, S::rest, S::rest) +
                              "expect colourstate frame=1\nclick color\n"
                              "click orangecolor\n" +
                              swatchFrames(S::chosen, S::rest, S::rest) +
                              "expect colourstate frame=2\nclick bluecolor\n" +
                              swatchFrames(S::rest, S::chosen, S::rest) +
                              "expect colourstate frame=3\nclick color\nexpect bluecolor visible=no\nclick color\n"
                              "click witecolor\nclick witecolor\n" +
                              swatchFrames(S::rest, S::rest, S::chosen) +
                              "expect colourstate frame=4\nexpect txtcon color=10,10,10,1,0,0,0,0\n");
}

}  // namespace
}  // namespace coursetest
