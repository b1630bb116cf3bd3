// Start-up, the introduction and the main screen; focus and the Back key.

#include "CourseRun.h"

namespace coursetest {
namespace {

TEST(StartUp, SetsTheScreenAndHidesTheSelectorAndSwatches) {
    CourseRun course;
    EXPECT_EQ(course.run("print screen"),
              "screen display=fullscreen-interactive align=top-left scale=exact-fit idle=keep-awake\n");
    EXPECT_SCRIPT(course,
                  "expect root frame=1 playing=yes\n"
                  "expect timerr visible=no frame=1\n"
                  "expect movieClip_5 visible=no\nexpect movieClip_6 visible=no\n"
                  "expect orangecolor visible=no\nexpect witecolor visible=no\nexpect bluecolor visible=no\n"
                  "expect txtcon visible=yes frame=1 playing=no\n"
                  "expect a1 hand=yes\n");
}

TEST(StartUp, PlaysTheIntroductionOnceAndRestsOnTheMainScreen) {
    CourseRun course;
    EXPECT_SCRIPT(course,
                  "tick 201\nexpect root frame=202 playing=yes\ntick\nexpect root frame=203 playing=no\n"
                  "tick 500\nexpect root frame=203 playing=no\n");
}

TEST(StartUp, SpeaksSentenceOneOnTheFirstTrack) {
    CourseRun course;
    const auto s1 = course.span(1);
    EXPECT_EQ(course.frame("mysound"), s1.labelFrame);
    EXPECT_EQ(course.run("print sound"),
              "sound mysound frame=" + std::to_string(s1.labelFrame) +
                  "\nsound soundbackground.soundown frame=1\n");
    EXPECT_SCRIPT(course, "expect lessontitel frame=1\nexpect conver1 label=L1\nexpect persons label=l1man1\n");
    course.speakToEnd(1);
    EXPECT_SCRIPT(course,
                  "expect mysound frame=" + std::to_string(s1.cueFrame) + " playing=no\nexpect txtcon frame=1\n");
}

TEST(StartUp, BackKeyIsCancelledAtAnyTimeAndChangesNothing) {
    CourseRun course;
    for (const char* moment : {"tick 10", "tick 200", "click about\ntick 20"}) {
        course.run(moment);
        const std::string before = course.run("print root\nprint txtcon\nprint mysound\nprint aboutt\nprint sound");
        EXPECT_EQ(course.run("key back"), "key back cancelled\n");
        EXPECT_EQ(course.run("print root\nprint txtcon\nprint mysound\nprint aboutt\nprint sound"), before);
        EXPECT_FALSE(course.status().has_value());
    }
    EXPECT_EQ(course.run("key escape\nkey a"), "key escape passed\nkey a passed\n");
}

TEST(StartUp, NoKeyIsAShortcut) {
    // The keys a player or a text field might answer: none moves the strip,
    // the tracks, the selector or a panel; typing goes to a field only.
    CourseRun course;
    course.run("tick 202\nclick nextb\ntick 3");
    const std::string state =
        "print txtcon\nprint mysound\nprint timerr\nprint clock\nprint voc\nprint quizehome\n"
        "print s1a\nprint orangecolor\nprint playlook\nprint lessonmovie\nprint volume.musicb\n";
    const std::string before = course.run(state);
    for (const char* key : {"space", "return", "right", "left", "up", "down", "n", "p", "m", "t", "tab", "escape"})
        EXPECT_EQ(course.run(std::string("key ") + key), std::string("key ") + key + " passed\n");
    EXPECT_EQ(course.run(state), before);
}

TEST(StartUp, FocusStopsAndReplaysTheMusicAndLeavesTheSentenceSpeaking) {
    CourseRun course;
    course.run("tick 30");
    const int music = course.frame("soundbackground.soundown");
    EXPECT_SCRIPT(course,
                  "focus lost\n"
                  "expect soundbackground.soundown playing=no\nexpect soundbackground.soundup playing=no\n"
                  "expect mysound playing=yes\ntick 5\n"
                  "expect soundbackground.soundown frame=" +
                      std::to_string(music) +
                      "\n"
                      "focus gained\n"
                      "expect soundbackground.soundown playing=yes\nexpect soundbackground.soundup playing=yes\n"
                      "expect mysound playing=yes\n"
                      "focus gained\nexpect soundbackground.soundown playing=yes\n");
}

// The music is one loop that the two music clips carry in turn, in step:
// the lower clip sounds its first half, the upper clip the second, and past
// the last frame the loop starts again with the lower one.
TEST(StartUp, TheMusicClipsTakeTurnsThroughTheLoopAndStartItAgain) {
    CourseRun course;
    const int frames = course.at("soundbackground.soundown").frameCount();
    ASSERT_EQ(course.at("soundbackground.soundup").frameCount(), frames);
    const auto heard = [&] {
        const std::string sounds = course.run("print sound");
        return std::string(sounds.find("soundbackground.soundown") != std::string::npos ? "lower" : "") +
               (sounds.find("soundbackground.soundup") != std::string::npos ? "upper" : "");
    };
    EXPECT_EQ(heard(), "lower");
    course.run("tick " + std::to_string(frames / 2 - 1));
    EXPECT_EQ(course.frame("soundbackground.soundup"), frames / 2);
    EXPECT_EQ(heard(), "lower");
    course.run("tick");
    EXPECT_EQ(heard(), "upper");
    course.run("tick " + std::to_string(frames - frames / 2 - 1));
    EXPECT_EQ(course.frame("soundbackground.soundown"), frames);
    EXPECT_EQ(heard(), "upper");
    course.run("tick");
    EXPECT_EQ(course.frame("soundbackground.soundown"), 1);
    EXPECT_EQ(heard(), "lower");
}

TEST(StartUp, ControlsNotYetWiredDoNothingDuringTheIntroduction) {
    // The quiz door is wired at root frame 4, the vocabulary door at 37, the
    // recorder at 43 and the timer steps at 83; a door that works silences
    // the sentence being spoken.
    CourseRun course;
    EXPECT_SCRIPT(course,
                  "tick 1\nclick quizee\nexpect mysound playing=yes\n"
                  "tick 2\nclick quizee\nexpect mysound playing=no\n");
    CourseRun early;
    EXPECT_SCRIPT(early,
                  "tick 20\nclick vocabulary\nexpect voc frame=1 playing=no\nexpect mysound playing=yes\n"
                  "click record\nexpect mysound playing=yes\n"
                  "click clock\nexpect movieClip_5 visible=yes\nexpect timerr visible=yes\n"
                  "click movieClip_5\nexpect timerr frame=1\n"
                  "tick 70\nclick movieClip_5\nexpect timerr frame=2 label=t1\n"
                  "click movieClip_6\nexpect timerr frame=1\n");
}

}  // namespace
}  // namespace coursetest
