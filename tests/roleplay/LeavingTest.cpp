// Every way out of role play ends it at once, whatever is under way, and
// forgets the takes; the strip goes back to the page it was on unless the
// learner's own control moved it, and every control then does what it
// always does.

#include "RolePlayRun.h"

namespace {

using namespace roleplaytest;

struct Way {
    const char* what;
    std::string script;
    int stripAfter;    // the page the strip shows afterwards
    bool trackSpeaks;  // whether the page's track speaks afterwards
};

// Lesson 3 chosen, the strip stepped on to page 43, then role play as the
// second speaker from page 41; the learner's turn on page 42 is being
// recorded and one take (none yet) …
void intoATurn(CourseRun& course) {
    onLesson(course, 3);
    course.run("next txtcon\nnext txtcon\n");
    course.speakToEnd(43);
    startRolePlay(course, 2);
    partnerSpeaks(course, 41);
    course.run("mic 3000\n");
    ASSERT_EQ(course.frame(N::sentenceStrip), 42);
    ASSERT_EQ(capture(course), "capture=on\n");
}

TEST(RolePlayLeaving, EveryWayOutEndsItForgetsTheTakesAndLeavesTheCourseAsItWas) {
    const Way ways[] = {
        {"Stop", "click roleplay.stop\n", 43, false},
        {"focus lost", "focus lost\n", 43, false},
        {"the vocabulary door", "click vocabulary\n", 43, false},
        {"the grammar door", "click a1\n", 43, false},
        {"the quiz door", "click quizee\n", 43, false},
        {"the recorder door", "click record\n", 43, false},
        {"the about panel", "click about\n", 43, false},
        {"the role play door", "click roleplayb\n", 43, false},
        {"another lesson", "click lessonmovie.*.lesson5\n", 106, true},
        {"the next control", "click nextb\n", 43, true},
        {"the previous control", "click prevb\n", 41, true},
        {"the pause control", "click puseb\n", 42, false},
        {"shadowing's Again", "click shadow.again\n", 42, false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        CourseRun course;
        intoATurn(course);
        course.run(way.script);
        const auto status = course.course().rolePlayStatus();
        EXPECT_EQ(status.phase,
                  std::string(way.what) == "the role play door" ? roleplay::Phase::Choosing : roleplay::Phase::Off);
        EXPECT_EQ(status.takes, 0u);
        EXPECT_FALSE(status.turn);
        EXPECT_EQ(capture(course), "capture=off\n");
        EXPECT_EQ(course.frame(N::sentenceStrip), way.stripAfter);
        EXPECT_EQ(tracksHeard(course).empty(), !way.trackSpeaks) << tracksHeard(course);
        EXPECT_EQ(course.frame(N::rolePlayTurn), 0) << "the running card is gone";
        if (status.phase == roleplay::Phase::Off) {
            EXPECT_EQ(course.frame(N::rolePlay), R::closed);
        }
        // Nothing of the role play is left to move the strip on.
        course.run("tick 900\n");
        EXPECT_EQ(course.frame(N::sentenceStrip), way.stripAfter);
    }
}

// Once role play has ended, the transport is the transport again: the next
// control steps the strip and its sentence speaks to its cue stop.
TEST(RolePlayLeaving, AfterStopTheMainScreensControlsBehaveAsAlways) {
    CourseRun course;
    intoATurn(course);
    course.run("click roleplay.stop\nclick nextb\n");
    EXPECT_EQ(course.frame(N::sentenceStrip), 44);
    EXPECT_EQ(tracksHeard(course), "mysound ");
    course.speakToEnd(44);
    EXPECT_EQ(tracksHeard(course), "");
    EXPECT_EQ(course.frame(N::sentenceStrip), 44);
    course.run("mic 100\n");
    EXPECT_EQ(course.course().rolePlayStatus().recorded, 0u);
}

TEST(RolePlayLeaving, LeavingWhileTheTakesPlayBackSilencesThem) {
    CourseRun course;
    onLesson(course, 8);
    startRolePlay(course, 1);
    for (int page = 215; page <= 232; ++page) {
        if (L::speakerOfPage(page) == "l8man1") course.run("mic 50\nclick roleplay.done\n");
        else partnerSpeaks(course, page);
    }
    ASSERT_EQ(course.frame(N::rolePlay), R::finished);
    course.run("click roleplay.playback\n");
    ASSERT_EQ(course.course().rolePlayStatus().playingTake, true);
    course.run("focus lost\n");
    EXPECT_EQ(course.run("out 100"), "out frames=0\n");
    EXPECT_EQ(course.frame(N::sentenceStrip), 215) << "the page it was on when role play began";
    EXPECT_EQ(tracksHeard(course), "");
    EXPECT_EQ(course.frame(N::rolePlay), R::closed);
}

TEST(RolePlayLeaving, TheChoosersCloseLeavesEverythingWhereItWas) {
    CourseRun course;
    onLesson(course, 3);
    course.run("next txtcon\n");
    const std::string before = course.run("print txtcon\nprint mysound\n");
    course.run("click roleplayb\nclick roleplay.part1\nclick roleplay.close\n");
    EXPECT_EQ(course.run("print txtcon\nprint mysound\n"), before);
    EXPECT_EQ(course.frame(N::rolePlay), R::closed);
}

}  // namespace
