// The voice recorder: its set-up at each opening, recording from the
// microphone, playing the take back, and what closing and reopening leave.
// Sample k delivered by `mic` has the value k/1048576, and `out` prints the
// first and last values played ×1048576, so a take reads as sample numbers.

#include "Sections.h"

namespace sectionstest {
namespace {

enum class Shows { Empty, FirstRecording, Ready, NewRecording, Playing, PlayingWhileRecording };

// What the learner sees in each state of the recorder.
std::string shows(Shows state) {
    const bool recording = state == Shows::FirstRecording || state == Shows::NewRecording ||
                           state == Shows::PlayingWhileRecording;
    const bool playing = state == Shows::Playing || state == Shows::PlayingWhileRecording;
    const bool playShown = state != Shows::Empty && state != Shows::FirstRecording;
    const std::string recShown = playing ? "no" : "yes";
    std::string s = "expect Recordd.rec_btn visible=" + recShown + "\nexpect Recordd.rec_lab visible=" + recShown +
                    " playing=no frame=" + (recording ? "2" : "1") + "\n";
    s += recording ? "expect Recordd.rec_mesg playing=yes\n" : "expect Recordd.rec_mesg frame=1 playing=no\n";
    s += std::string("expect Recordd.play_btn visible=") + (playShown ? "yes" : "no") +
         "\nexpect Recordd.play_lab visible=" + (playShown ? "yes" : "no") + " playing=no frame=" +
         (playing ? "2" : "1") + "\n";
    s += playing ? "expect Recordd.play_mesg playing=yes\n" : "expect Recordd.play_mesg frame=1 playing=no\n";
    return s;
}

std::string recorder(bool rec, bool play, int record, int take, int read) {
    return std::string("recorder recMode=") + (rec ? "yes" : "no") + " playMode=" + (play ? "yes" : "no") +
           " record=" + n(record) + " take=" + n(take) + " read=" + n(read) + "\n";
}

std::string played(int frames, int first, int last) {
    return "out frames=" + n(frames) + " first=" + n(first) + " last=" + n(last) + " mono=yes\n";
}

const std::string nothingPlayed = "out frames=0\n";
const std::string settingsApplied = " silence=0 gain=50 rate=44";

// Opens the recorder and records a take of `samples` samples (1 … samples).
std::string openWithTake(int samples) {
    return openRecorder + "click Recordd.rec_btn\nmic " + n(samples) + "\nclick Recordd.rec_btn\n";
}

TEST(RecorderPanel, OpeningRunsTheSetUpOnFrame18) {
    CourseRun course;
    course.run(mainScreen + "click record\ntick " + n(recorderOpens - 1));
    EXPECT_SCRIPT(course, "expect Recordd frame=17 playing=yes\n");
    EXPECT_EQ(course.run("print mic"), "mic permission=granted requests=0 silence=unset gain=unset rate=unset capture=off\n");
    EXPECT_SCRIPT(course, "tick 1\nexpect Recordd frame=18 playing=no\nexpect Recordd.exitt2 hand=yes\n"
                          "expect Recordd.rec_lab pointer=no\nexpect Recordd.play_lab pointer=no\n" +
                              shows(Shows::Empty) + "tick 20\nexpect Recordd frame=18 playing=no\n"
                              "enter Recordd.exitt2\nexpect Recordd.exitt2 playing=yes\n");
    EXPECT_EQ(course.run("print mic"), "mic permission=granted requests=0" + settingsApplied + " capture=off\n");
    EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, 0, 0));
}

TEST(RecorderPanel, WithoutThePermissionItOpensBehindThePromptAndSetsUpAllTheSame) {
    CourseRun course;
    course.run(mainScreen + "permission denied\nclick record\ntick " + n(recorderOpens));
    EXPECT_SCRIPT(course, "expect Recordd frame=18 playing=no\n" + shows(Shows::Empty));
    EXPECT_EQ(course.run("print mic"), "mic permission=denied requests=1" + settingsApplied + " capture=off\n");
}

TEST(Recorder, RecordStopAndPlayHearsTheTakeFromItsBeginningOnBothChannels) {
    CourseRun course;
    course.run(openRecorder);
    EXPECT_SCRIPT(course, "click Recordd.rec_btn\n" + shows(Shows::FirstRecording));
    EXPECT_EQ(course.run("print mic"), "mic permission=granted requests=0" + settingsApplied + " capture=on\n");
    EXPECT_EQ(course.run("mic 1000\nmic 500\nprint recorder"), recorder(true, false, 1500, 0, 0));
    EXPECT_SCRIPT(course, "click Recordd.rec_btn\n" + shows(Shows::Ready));
    EXPECT_EQ(course.run("print mic"), "mic permission=granted requests=0" + settingsApplied + " capture=off\n");
    // Blocks that come once the recording has ended reach nothing.
    EXPECT_EQ(course.run("mic 100\nprint recorder"), recorder(false, false, 0, 1500, 0));
    EXPECT_SCRIPT(course, "click Recordd.play_btn\n" + shows(Shows::Playing));
    EXPECT_EQ(course.run("out 1000"), played(1000, 1, 1000));
    EXPECT_EQ(course.run("print recorder"), recorder(false, true, 0, 1500, 1500));
    EXPECT_EQ(course.run("out 1000"), played(500, 1001, 1500));
    EXPECT_SCRIPT(course, shows(Shows::Ready));
    EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, 1500, 0));
    EXPECT_EQ(course.run("out 10"), nothingPlayed);
    // After a playback that ran to its end the next starts at the beginning.
    EXPECT_EQ(course.run("click Recordd.play_btn\nout 5"), played(5, 1, 5));
}

TEST(Recorder, StoppedPlaybackResumesFromTheReadPosition) {
    CourseRun course;
    course.run(openWithTake(20000) + "click Recordd.play_btn");
    EXPECT_EQ(course.run("out 100"), played(100, 1, 100));
    // One request hands the output a full 8192 frames; those not yet heard
    // when the playback stops are not played again.
    EXPECT_SCRIPT(course, "click Recordd.play_btn\n" + shows(Shows::Ready));
    EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, 20000, 8192));
    EXPECT_EQ(course.run("out 10"), nothingPlayed);
    EXPECT_EQ(course.run("click Recordd.play_btn\nout 100"), played(100, 8193, 8292));
    EXPECT_EQ(course.run("out 100000"), played(20000 - 8292, 8293, 20000));
    EXPECT_SCRIPT(course, shows(Shows::Ready));
    EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, 20000, 0));
}

TEST(Recorder, PlaybackStartedAtTheEndOfTheTakeCompletesAtOnceAndRewinds) {
    CourseRun course;
    course.run(openWithTake(100) + "click Recordd.play_btn");
    EXPECT_EQ(course.run("out 50"), played(50, 1, 50));
    EXPECT_EQ(course.run("click Recordd.play_btn\nprint recorder"), recorder(false, false, 0, 100, 100));
    EXPECT_EQ(course.run("click Recordd.play_btn\nout 10"), nothingPlayed);
    EXPECT_SCRIPT(course, shows(Shows::Ready));
    EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, 100, 0));
    EXPECT_EQ(course.run("click Recordd.play_btn\nout 10"), played(10, 1, 10));
}

TEST(Recorder, ATakeOfWholeRequestsEndsWithTheRequestAnsweredWithNothing) {
    const int take = 2 * services::SoundOutput::maxFramesPerRequest;
    CourseRun course;
    course.run(openWithTake(take) + "click Recordd.play_btn");
    EXPECT_EQ(course.run("out " + n(take)), played(take, 1, take));
    EXPECT_SCRIPT(course, shows(Shows::Playing));
    EXPECT_EQ(course.run("print recorder"), recorder(false, true, 0, take, take));
    EXPECT_EQ(course.run("out 1"), nothingPlayed);
    EXPECT_SCRIPT(course, shows(Shows::Ready));
    EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, take, 0));
}

TEST(Recorder, AnEmptyTakeShowsThePlayControlAndItsPlaybackCompletesAtOnce) {
    CourseRun course;
    course.run(openRecorder + "click Recordd.rec_btn\nclick Recordd.rec_btn");
    EXPECT_SCRIPT(course, shows(Shows::Ready) + "click Recordd.play_btn\n" + shows(Shows::Playing));
    EXPECT_EQ(course.run("out 10"), nothingPlayed);
    EXPECT_SCRIPT(course, shows(Shows::Ready));
    EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, 0, 0));
}

TEST(Recorder, ASecondRecordingReplacesTheTakeOnlyWhenItIsStopped) {
    CourseRun course;
    course.run(openWithTake(1000));
    EXPECT_SCRIPT(course, "click Recordd.rec_btn\n" + shows(Shows::NewRecording));
    EXPECT_EQ(course.run("mic 300\nprint recorder"), recorder(true, false, 300, 1000, 0));
    // The previous take plays while capture goes on; the record control is
    // hidden, so nothing can end the recording meanwhile.
    EXPECT_SCRIPT(course, "click Recordd.play_btn\n" + shows(Shows::PlayingWhileRecording) + "click Recordd.rec_btn\n" +
                              shows(Shows::PlayingWhileRecording));
    EXPECT_EQ(course.run("mic 200\nout 2000"), played(1000, 1, 1000));
    EXPECT_SCRIPT(course, shows(Shows::NewRecording));
    EXPECT_EQ(course.run("print recorder"), recorder(true, false, 500, 1000, 0));
    EXPECT_SCRIPT(course, "click Recordd.rec_btn\n" + shows(Shows::Ready));
    EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, 500, 0));
    EXPECT_EQ(course.run("click Recordd.play_btn\nout 2000"), played(500, 1001, 1500));
}

TEST(Recorder, StoppingAPlaybackDuringANewRecordingLeavesTheRecordingRunning) {
    CourseRun course;
    course.run(openWithTake(10000) + "click Recordd.rec_btn\nclick Recordd.play_btn");
    EXPECT_EQ(course.run("out 10"), played(10, 1, 10));
    EXPECT_SCRIPT(course, "click Recordd.play_btn\n" + shows(Shows::NewRecording));
    EXPECT_EQ(course.run("mic 40\nprint recorder"), recorder(true, false, 40, 10000, 8192));
    EXPECT_EQ(course.run("click Recordd.play_btn\nout 10"), played(10, 8193, 8202));
    EXPECT_EQ(course.run("click Recordd.play_btn\nclick Recordd.rec_btn\nclick Recordd.play_btn\nout 100"),
              played(40, 10001, 10040));
}

TEST(RecorderPanel, ClosingAndReopeningLeavesNoTake) {
    CourseRun course;
    course.run(openWithTake(500));
    const int closing = L::recorder::frames - L::recorder::closingFirst;
    EXPECT_SCRIPT(course, "click Recordd.exitt2\nexpect Recordd frame=19 playing=yes\ntick " + n(closing) +
                              "\nexpect Recordd frame=" + n(L::recorder::frames) +
                              " playing=yes\ntick 1\nexpect Recordd frame=1 playing=no\n"
                              "expect Recordd.rec_btn present=no\ntick 10\nexpect Recordd frame=1 playing=no\n"
                              "click record\ntick " + n(recorderOpens) + "\n" + shows(Shows::Empty));
    EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, 0, 0));
}

TEST(RecorderPanel, ClosingEndsARecordingOrAPlaybackUnderWay) {
    struct Case {
        const char* name;
        std::string during;
    };
    for (const Case& c : {Case{"recording", openRecorder + "click Recordd.rec_btn\nmic 100"},
                          Case{"playing", openWithTake(20000) + "click Recordd.play_btn\nout 10"},
                          Case{"playing while recording",
                               openWithTake(20000) + "click Recordd.rec_btn\nmic 100\nclick Recordd.play_btn\nout 10"}}) {
        SCOPED_TRACE(c.name);
        CourseRun course;
        course.run(c.during);
        // Both controls back to their idle faces, whether or not a take is shown.
        EXPECT_SCRIPT(course, "click Recordd.exitt2\nexpect Recordd frame=19\nexpect Recordd.rec_btn visible=yes\n"
                              "expect Recordd.rec_lab visible=yes frame=1\nexpect Recordd.rec_mesg frame=1 playing=no\n"
                              "expect Recordd.play_lab frame=1\nexpect Recordd.play_mesg frame=1 playing=no\n");
        EXPECT_EQ(course.run("print mic"), "mic permission=granted requests=0" + settingsApplied + " capture=off\n");
        EXPECT_EQ(course.run("out 10"), nothingPlayed);
        const std::string after = course.run("mic 50\nprint recorder");
        EXPECT_NE(after.find("recMode=no playMode=no record=0 "), std::string::npos) << after;
    }
}

TEST(RecorderPanel, TheRecordDoorWhileNotAtRestReplaysTheOpeningAndDiscardsTheTake) {
    struct Case {
        const char* name;
        std::string before;
    };
    for (const Case& c : {Case{"opening", mainScreen + "click record\ntick 5"}, Case{"open with a take", openWithTake(300)},
                          Case{"recording", openWithTake(300) + "click Recordd.rec_btn\nmic 50"},
                          Case{"playing", openWithTake(20000) + "click Recordd.play_btn\nout 10"},
                          Case{"closing", openWithTake(300) + "click Recordd.exitt2\ntick 3"}}) {
        SCOPED_TRACE(c.name);
        CourseRun course;
        course.run(c.before);
        EXPECT_SCRIPT(course, "click record\nexpect Recordd frame=2 playing=yes\ntick " + n(recorderOpens - 1) +
                                  "\nexpect Recordd frame=17 playing=yes\ntick 1\nexpect Recordd frame=18 playing=no\n" +
                                  shows(Shows::Empty));
        EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, 0, 0));
        EXPECT_EQ(course.run("print mic"), "mic permission=granted requests=0" + settingsApplied + " capture=off\n");
        EXPECT_EQ(course.run("out 10"), nothingPlayed);
    }
}

}  // namespace
}  // namespace sectionstest
