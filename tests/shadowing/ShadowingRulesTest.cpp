// How shadowing lives beside the rest of the course: it never starts the
// auto-advance countdown and silences what speaks when a control is pressed;
// the transport ends what is under way; moving the strip, choosing a lesson,
// opening a section or panel and losing the focus also forget the take;
// without a microphone Say it speaks the model and says so.

#include "Shadowing.h"

namespace shadowingtest {
namespace {

// Say it on page 45 with a recording under way of `samples` samples.
std::string recording(const Model& m, int samples) {
    return mainScreen + showPage(45) + "click shadow.sayit\ntick " + n(m.end - m.label) + "\nmic " + n(samples) + "\n";
}

// Say it on page 45, ended after `samples` samples, the take played out.
std::string withTake(const Model& m, int samples) {
    return recording(m, samples) + "click shadow.sayit\nout " + n(samples + 10) + "\n";
}

std::string forgotten() {
    return voicesResting() + faces("", false) + "expect comparison visible=no\nexpect shadow.message frame=1\n";
}

TEST(ShadowingRules, NoControlStartsTheCountdownAndARunningOneIsCancelled) {
    for (auto control : N::shadowControls) {
        SCOPED_TRACE(std::string(control));
        CourseRun course;
        // A pause is chosen and sentence 1 has just ended: the countdown runs.
        course.run(mainScreen + "click clock\nclick movieClip_5\n" + coursetest::restartSentence1);
        course.speakToEnd(1);
        const Model m = modelOf(course, 1, false);
        if (control == N::shadowCompare) {
            // Compare needs a take; then sentence 1 speaks to its end again.
            course.run("click shadow.sayit\ntick " + n(m.end - m.label) +
                       "\nmic 500\nclick shadow.sayit\nout 600\n"
                       "gotoplay mysound s1\n");
            course.speakToEnd(1);
        }
        EXPECT_SCRIPT(course, "expect timerr.delaytime playing=yes\nclick " + std::string(control) +
                                  "\nexpect timerr.delaytime frame=1 playing=no\n");
        course.run("tick 600\nout 1000\ntick 600");
        EXPECT_SCRIPT(course, "expect txtcon frame=1\nexpect timerr.delaytime frame=1 playing=no\n");
    }
}

TEST(ShadowingRules, ATrackSpeakingFallsSilentWhereItStandsAsPauseWouldLeaveIt) {
    CourseRun course;
    course.run(mainScreen + showPage(45) + "tick 10\n");
    const int at = course.frame("mysound");
    EXPECT_SCRIPT(course, "expect mysound playing=yes\nclick shadow.again\nexpect mysound frame=" + n(at) +
                              " playing=no\nexpect txtcon frame=45\n");
    // Play resumes the sentence and ends the model.
    EXPECT_SCRIPT(course, "click playb\nexpect mysound playing=yes\n" + voicesResting() + faces("", false));
}

// The transport ends what is under way; the strip stays, and so does a take.
TEST(ShadowingRules, PausePlayAndStopEndWhatIsUnderWayAndKeepTheTake) {
    for (const char* transport : {"puseb", "stopb", "playb"}) {
        SCOPED_TRACE(transport);
        CourseRun course;
        course.run(mainScreen);
        const Model m = modelOf(course, 45, false);
        course.run(withTake(m, 400) + "click shadow.compare\n");
        EXPECT_SCRIPT(course, "click " + std::string(transport) + "\n" + voicesResting() + faces("", true) +
                                  "expect txtcon frame=45\n");
        EXPECT_EQ(course.course().shadowing().status().take, 400u);
        // A recording under way is abandoned: no take comes of it.
        course.run("click shadow.sayit\ntick " + n(m.end - m.label) + "\nmic 300\nclick " + transport);
        EXPECT_EQ(course.run("print mic").find("capture=off") != std::string::npos, true);
        EXPECT_EQ(course.course().shadowing().status().take, 0u);
        EXPECT_EQ(course.course().shadowing().status().recorded, 0u);
    }
}

struct Leaving {
    const char* what;
    const char* script;
};
const Leaving leavings[] = {
    {"next", "click nextb\n"},
    {"previous", "click prevb\n"},
    {"a lesson", "click lessonmovie.*.lesson3\n"},
    {"the strip moved from elsewhere", "goto txtcon 41\ntick 1\nmic 10\n"},
    {"grammar", "click a1\n"},
    {"quiz", "click quizee\n"},
    {"vocabulary", "click vocabulary\n"},
    {"recorder", "click record\n"},
    {"about", "click about\n"},
    {"focus", "focus lost\n"},
};

TEST(ShadowingRules, LeavingEndsARecordingAndForgetsTheTake) {
    for (const auto& l : leavings) {
        SCOPED_TRACE(l.what);
        {
            CourseRun course;
            course.run(mainScreen);
            const Model m = modelOf(course, 45, false);
            course.run(recording(m, 700) + l.script);
            EXPECT_SCRIPT(course, forgotten());
            EXPECT_NE(course.run("print mic").find("capture=off"), std::string::npos);
            const auto status = course.course().shadowing().status();
            EXPECT_EQ(status.take + status.recorded, 0u);
        }
        {
            // A comparison playing the take.
            CourseRun course;
            course.run(mainScreen);
            const Model m = modelOf(course, 45, false);
            course.run(withTake(m, 5000) + "click shadow.compare\ntick " + n(m.end - m.label) + "\nout 100\n" +
                       l.script);
            EXPECT_SCRIPT(course, forgotten());
            EXPECT_EQ(course.run("out 100"), "out frames=0\n");
            EXPECT_EQ(course.course().shadowing().status().take, 0u);
        }
    }
}

TEST(ShadowingRules, ControlsUnderAnOpenSectionDoNothing) {
    CourseRun course;
    course.run(mainScreen + "click vocabulary\ntick 20\nclick shadow.again\nclick shadow.sayit\n");
    EXPECT_SCRIPT(course, voicesResting() + faces("", false));
}

TEST(ShadowingRules, WithoutAMicrophoneSayItSpeaksTheModelAndSaysNoMicrophone) {
    struct Case {
        const char* permission;
        bool present;
    };
    for (Case c : {Case{"denied", true}, Case{"undetermined", true}, Case{"granted", false}}) {
        const char* permission = c.permission;
        SCOPED_TRACE(std::string(permission) + (c.present ? "" : ", no device"));
        CourseRun course;
        course.microphone().setPresent(c.present);
        course.run(mainScreen + showPage(45) + "permission " + permission + "\n");
        const Model m = modelOf(course, 45, false);
        EXPECT_SCRIPT(course, "click shadow.sayit\nexpect " + m.voice + " frame=" + n(m.label) + " playing=yes\n");
        course.run("tick " + n(m.end - m.label));
        const int asked = std::string(permission) == "undetermined" ? 1 : 0;
        EXPECT_EQ(course.run("print mic"), "mic permission=" + std::string(permission) + " requests=" + n(asked) +
                                               " silence=unset gain=unset rate=unset capture=off\n");
        EXPECT_SCRIPT(course, "expect shadow.message frame=" + n(S::messageNoMicrophone) + "\n" + voicesResting() +
                                  faces("", false) + "expect comparison visible=no\n");
        EXPECT_EQ(course.run("mic 500\nout 100"), "out frames=0\n");
    }
}

}  // namespace
}  // namespace shadowingtest
