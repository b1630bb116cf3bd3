// The voice recorder: its set-up at each opening, recording from the
// microphone, playing the take back, and what closing and reopening leave.
// Sample k delivered by `mic` has the value k/1048576, and `out` prints the
// first and last values played ×1048576, so a take reads as sample numbers.

#include <span>
#include <vector>

#include "Sections.h"
#include "app/Course.h"
#include "app/Script.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/headless/HeadlessMicrophone.h"
#include "platform/headless/HeadlessSoundOutput.h"
#include "practice/Recorder.h"

namespace sectionstest {
namespace {

// Drives the voice recorder with scripts of clicks, ticks, microphone blocks and output requests,
// then compares the panel's look with what the recorder holds. shows() builds the expected look
// for a state, while recorder() and played() build the expected printed lines, so a test can check
// both sides of one step. Samples go from the microphone into the running recording, become the
// take when that recording stops, and leave through the output in requests. The tests at the end
// use no scripts: a fixture owns the devices, destroys the course midway and checks that the
// devices are left idle.
enum class Shows { Empty, FirstRecording, Ready, NewRecording, Playing, PlayingWhileRecording };

// What the learner sees in each state of the recorder.
std::string shows(Shows state) {
    const bool recording =
        state == Shows::FirstRecording || state == Shows::NewRecording || state == Shows::PlayingWhileRecording;
    const bool playing = state == Shows::Playing || state == Shows::PlayingWhileRecording;
    // The play control appears once a recording has been stopped, so it is hidden in just the two
    // states before that. It stays during NewRecording because the old take can still be played.
    const bool playShown = state != Shows::Empty && state != Shows::FirstRecording;
    // Playing hides the record control without changing its face. In PlayingWhileRecording rec_lab
    // is therefore expected with visible=no and still frame=2, as the recording runs on beneath.
    const std::string recShown = playing ? "no" : "yes";
    std::string s = "expect Recordd.rec_btn visible=" + recShown + "\nexpect Recordd.rec_lab visible=" + recShown +
                    " playing=no frame=" + (recording ? "2" : "1") + "\n";
    // The message is checked by its timeline and not by its visibility. The tests without a usable
    // microphone rely on this: there rec_mesg runs while hidden, and this text still has to match.
    s += recording ? "expect Recordd.rec_mesg playing=yes\n" : "expect Recordd.rec_mesg frame=1 playing=no\n";
    s += std::string("expect Recordd.play_btn visible=") + (playShown ? "yes" : "no") +
         "\nexpect Recordd.play_lab visible=" + (playShown ? "yes" : "no") +
         " playing=no frame=" + (playing ? "2" : "1") + "\n";
    s += playing ? "expect Recordd.play_mesg playing=yes\n" : "expect Recordd.play_mesg frame=1 playing=no\n";
    return s;
}

std::string recorder(bool rec, bool play, int record, int take, int read) {
    // record counts the samples of the recording under way, take those of the last one stopped.
    // read is how far playback has fetched into the take, which can be well ahead of what has been
    // heard.
    return std::string("recorder recMode=") + (rec ? "yes" : "no") + " playMode=" + (play ? "yes" : "no") +
           " record=" + n(record) + " take=" + n(take) + " read=" + n(read) + "\n";
}

std::string played(int frames, int first, int last) {
    // The scale is 2 to the power 20, so a float holds k/1048576 exactly for the sample numbers
    // compared here and they can be matched as whole numbers.
    return "out frames=" + n(frames) + " first=" + n(first) + " last=" + n(last) + " mono=yes\n";
}

// With no frames there is no first or last sample to print, so the line ends after the count.
const std::string nothingPlayed = "out frames=0\n";
// The leading space joins this straight onto the request count in the microphone's line. Before
// the set-up has run, the same three fields read unset.
const std::string settingsApplied = " silence=0 gain=50 rate=44";

// Opens the recorder and records a take of `samples` samples (1 … samples).
std::string openWithTake(int samples) {
    // The second click turns the recording into the take, so the script ends in the Ready state
    // with read=0. The microphone's sample numbers run on afterwards: following
    // openWithTake(1000), a new recording begins with sample 1001.
    return openRecorder + "click Recordd.rec_btn\nmic " + n(samples) + "\nclick Recordd.rec_btn\n";
}

TEST(RecorderPanel, OpeningRunsTheSetUpOnFrame18) {
    CourseRun course;
    // The click puts the panel on frame 2 and recorderOpens is 18 - 2 = 16, so 15 ticks leave it
    // one short, on frame 17. That separates the settings still unset here from those found after
    // the next tick.
    course.run(mainScreen + "click record\ntick " + n(recorderOpens - 1));
    EXPECT_SCRIPT(course, "expect Recordd frame=17 playing=yes\n");
    EXPECT_EQ(course.run("print mic"),
              "mic permission=granted requests=0 silence=unset gain=unset rate=unset capture=off\n");
    EXPECT_SCRIPT(course,
                  "tick 1\nexpect Recordd frame=18 playing=no\nexpect Recordd.exitt2 hand=yes\n"
                  "expect Recordd.rec_lab pointer=no\nexpect Recordd.play_lab pointer=no\n" +
                      shows(Shows::Empty) +
                      "tick 20\nexpect Recordd frame=18 playing=no\n"
                      "enter Recordd.exitt2\nexpect Recordd.exitt2 playing=yes\n");
    EXPECT_EQ(course.run("print mic"), "mic permission=granted requests=0" + settingsApplied + " capture=off\n");
    EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, 0, 0));
}

TEST(RecorderPanel, WithoutThePermissionItOpensBehindThePromptAndSetsUpAllTheSame) {
    CourseRun course;
    // The permission has to go before the door is clicked, because the opening is what asks for
    // it. It asks once here (requests=1), while a permission already granted is not asked for at
    // all.
    course.run(mainScreen + "permission denied\nclick record\ntick " + n(recorderOpens));
    EXPECT_SCRIPT(course, "expect Recordd frame=18 playing=no\n" + shows(Shows::Empty));
    EXPECT_EQ(course.run("print mic"), "mic permission=denied requests=1" + settingsApplied + " capture=off\n");
}

TEST(Recorder, RecordStopAndPlayHearsTheTakeFromItsBeginningOnBothChannels) {
    CourseRun course;
    course.run(openRecorder);
    EXPECT_SCRIPT(course, "click Recordd.rec_btn\n" + shows(Shows::FirstRecording));
    EXPECT_EQ(course.run("print mic"), "mic permission=granted requests=0" + settingsApplied + " capture=on\n");
    // Blocks add up within one recording, 1000 + 500 = 1500, and take stays 0 until the recording
    // is stopped.
    EXPECT_EQ(course.run("mic 1000\nmic 500\nprint recorder"), recorder(true, false, 1500, 0, 0));
    EXPECT_SCRIPT(course, "click Recordd.rec_btn\n" + shows(Shows::Ready));
    EXPECT_EQ(course.run("print mic"), "mic permission=granted requests=0" + settingsApplied + " capture=off\n");
    // Blocks that come once the recording has ended reach nothing.
    EXPECT_EQ(course.run("mic 100\nprint recorder"), recorder(false, false, 0, 1500, 0));
    EXPECT_SCRIPT(course, "click Recordd.play_btn\n" + shows(Shows::Playing));
    EXPECT_EQ(course.run("out 1000"), played(1000, 1, 1000));
    // read is already 1500 though 1000 frames were heard: the whole take fits into one request of
    // up to 8192 frames, so it was handed over at the first demand.
    EXPECT_EQ(course.run("print recorder"), recorder(false, true, 0, 1500, 1500));
    // The output asks for 1000 but 500 are left. Running dry ends the playback without a click,
    // which is why the panel is back to Ready and read back to 0 just below.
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
    // Stopping keeps read at 8192 instead of moving it back to the 100 frames heard. Samples 101
    // to 8192 are thus skipped, and the next playback starts with 8193.
    EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, 20000, 8192));
    EXPECT_EQ(course.run("out 10"), nothingPlayed);
    EXPECT_EQ(course.run("click Recordd.play_btn\nout 100"), played(100, 8193, 8292));
    // Samples 8293 to 20000 make 11708 frames. Asking for far more than that makes sure the end is
    // reached, so the playback completes and rewinds.
    EXPECT_EQ(course.run("out 100000"), played(20000 - 8292, 8293, 20000));
    EXPECT_SCRIPT(course, shows(Shows::Ready));
    EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, 20000, 0));
}

TEST(Recorder, PlaybackStartedAtTheEndOfTheTakeCompletesAtOnceAndRewinds) {
    CourseRun course;
    course.run(openWithTake(100) + "click Recordd.play_btn");
    EXPECT_EQ(course.run("out 50"), played(50, 1, 50));
    // Half of the take was heard, but all 100 samples had been handed over, so the stop leaves
    // read at the very end.
    EXPECT_EQ(course.run("click Recordd.play_btn\nprint recorder"), recorder(false, false, 0, 100, 100));
    // Nothing is left after position 100, so this playback has no sample to give and ends at the
    // first demand. Ending rewinds read to 0, and the click after it hears the take from sample 1
    // again.
    EXPECT_EQ(course.run("click Recordd.play_btn\nout 10"), nothingPlayed);
    EXPECT_SCRIPT(course, shows(Shows::Ready));
    EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, 100, 0));
    EXPECT_EQ(course.run("click Recordd.play_btn\nout 10"), played(10, 1, 10));
}

TEST(Recorder, ATakeOfWholeRequestsEndsWithTheRequestAnsweredWithNothing) {
    // 2 × 8192 = 16384 samples fill two requests exactly, leaving no shorter last request to mark
    // the end.
    const int take = 2 * services::SoundOutput::maxFramesPerRequest;
    CourseRun course;
    course.run(openWithTake(take) + "click Recordd.play_btn");
    EXPECT_EQ(course.run("out " + n(take)), played(take, 1, take));
    // Every sample has been heard, yet the recorder is still playing with read at the end. It
    // takes one more demand from the output, the `out 1` below, for it to find nothing left and
    // finish.
    EXPECT_SCRIPT(course, shows(Shows::Playing));
    EXPECT_EQ(course.run("print recorder"), recorder(false, true, 0, take, take));
    EXPECT_EQ(course.run("out 1"), nothingPlayed);
    EXPECT_SCRIPT(course, shows(Shows::Ready));
    EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, take, 0));
}

TEST(Recorder, AnEmptyTakeShowsThePlayControlAndItsPlaybackCompletesAtOnce) {
    CourseRun course;
    // Two clicks with no block between them give a take of length 0. The panel still offers it for
    // playing, so the play control depends on a recording having been stopped and not on the
    // length of the take.
    course.run(openRecorder + "click Recordd.rec_btn\nclick Recordd.rec_btn");
    // The click alone shows the Playing state even with nothing to play; the end comes when the
    // output first asks for frames.
    EXPECT_SCRIPT(course, shows(Shows::Ready) + "click Recordd.play_btn\n" + shows(Shows::Playing));
    EXPECT_EQ(course.run("out 10"), nothingPlayed);
    EXPECT_SCRIPT(course, shows(Shows::Ready));
    EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, 0, 0));
}

TEST(Recorder, ASecondRecordingReplacesTheTakeOnlyWhenItIsStopped) {
    CourseRun course;
    course.run(openWithTake(1000));
    EXPECT_SCRIPT(course, "click Recordd.rec_btn\n" + shows(Shows::NewRecording));
    // The new recording grows beside the old take: record=300 while take stays 1000. The two are
    // swapped only at the stop, so the old one can be played until then.
    EXPECT_EQ(course.run("mic 300\nprint recorder"), recorder(true, false, 300, 1000, 0));
    // The previous take plays while capture goes on; the record control is
    // hidden, so nothing can end the recording meanwhile.
    EXPECT_SCRIPT(course, "click Recordd.play_btn\n" + shows(Shows::PlayingWhileRecording) + "click Recordd.rec_btn\n" +
                              shows(Shows::PlayingWhileRecording));
    EXPECT_EQ(course.run("mic 200\nout 2000"), played(1000, 1, 1000));
    EXPECT_SCRIPT(course, shows(Shows::NewRecording));
    // The 200 samples delivered during the playback were added to the 300 before it, and the
    // playback's end rewound read without touching the recording.
    EXPECT_EQ(course.run("print recorder"), recorder(true, false, 500, 1000, 0));
    EXPECT_SCRIPT(course, "click Recordd.rec_btn\n" + shows(Shows::Ready));
    EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, 500, 0));
    // The microphone numbers its samples across recordings, so the second take holds 1001 to 1500.
    // Hearing 1 first would mean the old take was still in place.
    EXPECT_EQ(course.run("click Recordd.play_btn\nout 2000"), played(500, 1001, 1500));
}

TEST(Recorder, StoppingAPlaybackDuringANewRecordingLeavesTheRecordingRunning) {
    CourseRun course;
    course.run(openWithTake(10000) + "click Recordd.rec_btn\nclick Recordd.play_btn");
    EXPECT_EQ(course.run("out 10"), played(10, 1, 10));
    EXPECT_SCRIPT(course, "click Recordd.play_btn\n" + shows(Shows::NewRecording));
    // Both positions are kept apart: the recording has gained 40 samples, while read stays at the
    // 8192 handed over before the stop.
    EXPECT_EQ(course.run("mic 40\nprint recorder"), recorder(true, false, 40, 10000, 8192));
    EXPECT_EQ(course.run("click Recordd.play_btn\nout 10"), played(10, 8193, 8202));
    // The three clicks stop the playback, end the recording and play the new take. By then read
    // had moved beyond 8192 in the old take, so it must go back to 0 with the swap; kept as it
    // was, it would lie past the end of a take of 40 samples.
    EXPECT_EQ(course.run("click Recordd.play_btn\nclick Recordd.rec_btn\nclick Recordd.play_btn\nout 100"),
              played(40, 10001, 10040));
}

TEST(RecorderPanel, ClosingAndReopeningLeavesNoTake) {
    CourseRun course;
    course.run(openWithTake(500));
    // The exit click lands on the first closing frame, so this many ticks reach the last frame
    // with the panel still playing. One tick more takes it round to frame 1, where it stops and
    // its controls are gone.
    const int closing = L::recorder::frames - L::recorder::closingFirst;
    EXPECT_SCRIPT(course, "click Recordd.exitt2\nexpect Recordd frame=19 playing=yes\ntick " + n(closing) +
                              "\nexpect Recordd frame=" + n(L::recorder::frames) +
                              " playing=yes\ntick 1\nexpect Recordd frame=1 playing=no\n"
                              "expect Recordd.rec_btn present=no\ntick 10\nexpect Recordd frame=1 playing=no\n"
                              "click record\ntick " +
                              n(recorderOpens) + "\n" + shows(Shows::Empty));
    // Checked after the reopening, so it shows that a closed and reopened panel has no take, not
    // at which of the two moments the 500 samples went.
    EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, 0, 0));
}

TEST(RecorderPanel, ClosingEndsARecordingOrAPlaybackUnderWay) {
    struct Case {
        const char* name;
        std::string during;
    };
    for (const Case& c :
         {Case{"recording", openRecorder + "click Recordd.rec_btn\nmic 100"},
          Case{"playing", openWithTake(20000) + "click Recordd.play_btn\nout 10"},
          Case{"playing while recording",
               openWithTake(20000) + "click Recordd.rec_btn\nmic 100\nclick Recordd.play_btn\nout 10"}}) {
        SCOPED_TRACE(c.name);
        CourseRun course;
        course.run(c.during);
        // Both controls back to their idle faces, whether or not a take is shown.
        EXPECT_SCRIPT(course,
                      "click Recordd.exitt2\nexpect Recordd frame=19\nexpect Recordd.rec_btn visible=yes\n"
                      "expect Recordd.rec_lab visible=yes frame=1\nexpect Recordd.rec_mesg frame=1 playing=no\n"
                      "expect Recordd.play_lab frame=1\nexpect Recordd.play_mesg frame=1 playing=no\n");
        EXPECT_EQ(course.run("print mic"), "mic permission=granted requests=0" + settingsApplied + " capture=off\n");
        EXPECT_EQ(course.run("out 10"), nothingPlayed);
        // Samples delivered after the close must not be counted, so record has to stay 0. The text
        // compared stops before take and read, which this test leaves open.
        const std::string after = course.run("mic 50\nprint recorder");
        EXPECT_NE(after.find("recMode=no playMode=no record=0 "), std::string::npos) << after;
    }
}

TEST(RecorderPanel, TheRecordDoorWhileNotAtRestReplaysTheOpeningAndDiscardsTheTake) {
    struct Case {
        const char* name;
        std::string before;
    };
    // The door is clicked during the opening run, at rest, with the microphone or the output busy,
    // and during the closing run. All of them must lead to the same fresh opening from frame 2.
    for (const Case& c :
         {Case{"opening", mainScreen + "click record\ntick 5"}, Case{"open with a take", openWithTake(300)},
          Case{"recording", openWithTake(300) + "click Recordd.rec_btn\nmic 50"},
          Case{"playing", openWithTake(20000) + "click Recordd.play_btn\nout 10"},
          Case{"closing", openWithTake(300) + "click Recordd.exitt2\ntick 3"}}) {
        SCOPED_TRACE(c.name);
        CourseRun course;
        course.run(c.before);
        // From frame 2, 15 ticks lead to 17 and one more to 18, the same run as a first opening. A
        // replay that carried on from the old frame would miss these numbers.
        EXPECT_SCRIPT(course,
                      "click record\nexpect Recordd frame=2 playing=yes\ntick " + n(recorderOpens - 1) +
                          "\nexpect Recordd frame=17 playing=yes\ntick 1\nexpect Recordd frame=18 playing=no\n" +
                          shows(Shows::Empty));
        EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, 0, 0));
        EXPECT_EQ(course.run("print mic"), "mic permission=granted requests=0" + settingsApplied + " capture=off\n");
        EXPECT_EQ(course.run("out 10"), nothingPlayed);
    }
}

// ---- what the panel says: level, times, the microphone's state ----------

std::string fieldSays(std::string_view path, const std::string& text) {
    // Quoted twice, once around the text and once around the whole text= term, since the text may
    // hold spaces, as in "0:00 of 1:02", or be empty.
    return "expect " + std::string(path) + " " + app::quoteText("text=" + app::quoteText(text)) + "\n";
}

// playing=no because the frame is set from the level; the meter does not run along its timeline.
std::string meterOn(int frame) { return "expect Recordd.rec_meter frame=" + n(frame) + " playing=no\n"; }

void deliverLevel(CourseRun& course, float value, std::size_t count = 1024) {
    // Goes to the microphone directly, since the script's `mic` delivers numbered samples and
    // cannot give a chosen level. count must be at least 1 for the write into the middle to stay
    // inside the block.
    std::vector<float> block(count, value);
    block[count / 2] = value;
    course.microphone().deliver(std::span<const float>(block));
}

TEST(RecorderMeter, FollowsTheLoudestSampleOfEachBlockWhileRecording) {
    CourseRun course;
    course.run(openRecorder);
    EXPECT_SCRIPT(course, meterOn(1) + "expect Recordd.rec_meter visible=yes\nclick Recordd.rec_btn\n" + meterOn(1));
    // Twelve steps of 5 dB from -60 dB: full scale lights all of them.
    struct Case {
        float level;
        int frame;
    };
    // The frame is 1 plus the steps lit. A level of 0.5 is about -6 dB, 54 dB above the floor,
    // which is 10.8 steps and lights 11, so frame 12. -0.5 reads the same because the size counts
    // and not the sign, and 0.0005 is about -66 dB, below the floor, so frame 1.
    for (const Case& c : {Case{1.0f, 13}, Case{0.5f, 12}, Case{-0.5f, 12}, Case{0.12f, 10}, Case{0.012f, 6},
                          Case{0.0012f, 2}, Case{0.0005f, 1}, Case{0.0f, 1}, Case{0.25f, 11}}) {
        SCOPED_TRACE(c.level);
        deliverLevel(course, c.level);
        EXPECT_SCRIPT(course, meterOn(c.frame));
    }
    // A quiet block with one loud sample reads as loud.
    std::vector<float> block(4096, 0.001f);
    // At about -0.9 dB this one sample lights all twelve steps, while the other 4095 at 0.001 lie
    // at the floor. An average over the block would stay far below frame 13.
    block[100] = 0.9f;
    course.microphone().deliver(std::span<const float>(block));
    EXPECT_SCRIPT(course, meterOn(13) + "click Recordd.rec_btn\n" + meterOn(1));
    // It stands by the record control: gone while a playback hides that,
    // unless a recording runs on beneath.
    EXPECT_SCRIPT(course,
                  "click Recordd.play_btn\nexpect Recordd.rec_meter visible=no\nclick Recordd.play_btn\n"
                  "expect Recordd.rec_meter visible=yes\nclick Recordd.rec_btn\nclick Recordd.play_btn\n"
                  "expect Recordd.rec_meter visible=yes\nclick Recordd.play_btn\nclick Recordd.rec_btn\n");
    // The last recording in the script above got no block, so its empty take has replaced the one
    // made from the level blocks.
    EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, 0, 0));
}

TEST(RecorderTimes, ElapsedWhileRecordingTheLengthAfterAndThePositionWhilePlaying) {
    CourseRun course;
    course.run(openRecorder);
    // Times drop the fraction of a second at 44100 samples each: 44099 still reads 0:00 and one
    // sample more gives 0:01. With 2700000 added there are 2744100 samples, or 62.2 seconds, shown
    // as 1:02.
    EXPECT_SCRIPT(course, fieldSays(N::recordTime, "") + fieldSays(N::playTime, "") + "click Recordd.rec_btn\n" +
                              fieldSays(N::recordTime, "0:00") + "mic 44099\n" + fieldSays(N::recordTime, "0:00") +
                              "mic 1\n" + fieldSays(N::recordTime, "0:01") + "mic 2700000\n" +
                              fieldSays(N::recordTime, "1:02") + "click Recordd.rec_btn\n" +
                              fieldSays(N::recordTime, "") + fieldSays(N::playTime, "Length 1:02") +
                              "click Recordd.play_btn\n" + fieldSays(N::playTime, "0:00 of 1:02"));
    // The position is that of the samples handed to the output.
    const int request = services::SoundOutput::maxFramesPerRequest;
    // Rounds three seconds up to whole requests: 132300 samples need 17 requests of 8192, which is
    // 139264 samples or 3.16 seconds, shown as 0:03. With whole requests, the samples heard and
    // those handed over are the same number.
    const int requests = (3 * 44100 + request - 1) / request;
    course.run("out " + n(requests * request));
    EXPECT_SCRIPT(course, fieldSays(N::playTime, "0:0" + n(requests * request / 44100) + " of 1:02") +
                              "click Recordd.play_btn\n" + fieldSays(N::playTime, "Length 1:02"));
}

// With no microphone or its access refused the panel says so in words and
// shows no "Recording…" over silence; the record control still makes an
// (empty) take, and stderr hears of it once in the run.
TEST(RecorderMicrophone, AMissingOrRefusedMicrophoneIsSaidInWordsAndRecordingStillWorks) {
    struct Case {
        const char* name;
        bool present;
        const char* permission;
        std::string says, stderrLine;
    };
    for (const Case& c : {Case{"no microphone", false, "granted", "No microphone found", "no microphone found"},
                          Case{"refused", true, "denied", "Microphone access is off", "microphone access is off"}}) {
        SCOPED_TRACE(c.name);
        // Capturing starts before the course exists, so a message written at any point from its
        // construction on is caught.
        testing::internal::CaptureStderr();
        CourseRun course;
        course.microphone().setPresent(c.present);
        course.run(mainScreen + "permission " + c.permission + "\nclick record\ntick " + n(recorderOpens));
        // shows() still expects the record message to run in FirstRecording; the separate
        // visible=no lines are what keep it off the panel. The words about the microphone have to
        // stay during the recording too.
        EXPECT_SCRIPT(course, shows(Shows::Empty) + fieldSays(N::recorderState, c.says) +
                                  "expect Recordd.rec_mesg visible=no\nexpect Recordd.rec_meter visible=no\nexpect "
                                  "Recordd.rec_time visible=no\n"
                                  "click Recordd.rec_btn\n" +
                                  shows(Shows::FirstRecording) + "expect Recordd.rec_mesg visible=no\n" +
                                  fieldSays(N::recorderState, c.says) + "click Recordd.rec_btn\n" +
                                  shows(Shows::Ready));
        EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, 0, 0));
        EXPECT_EQ(course.run("click Recordd.play_btn\nout 10"), nothingPlayed);
        EXPECT_SCRIPT(course, shows(Shows::Ready));
        // Reopening says it again on the panel, not on stderr.
        course.run("click Recordd.exitt2\ntick 40\nclick record\ntick " + n(recorderOpens));
        EXPECT_SCRIPT(course, shows(Shows::Empty) + fieldSays(N::recorderState, c.says));
        // The text is compared whole, after two openings and one recording, so a second copy of
        // the line would fail the test.
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string line = "course: " + c.stderrLine + "; a recording stays empty\n";
        EXPECT_EQ(err, line) << err;
    }
}

TEST(RecorderMicrophone, AMicrophoneThatComesBackIsUsedFromTheNextRecording) {
    testing::internal::CaptureStderr();
    CourseRun course;
    course.microphone().setPresent(false);
    course.run(openRecorder);
    EXPECT_SCRIPT(course, fieldSays(N::recorderState, "No microphone found"));
    // Connected while the panel is already open. The click on the record control is what finds it:
    // the words disappear and the message, meter and time come back without a reopening.
    course.microphone().setPresent(true);
    EXPECT_SCRIPT(course, "click Recordd.rec_btn\n" + fieldSays(N::recorderState, "") +
                              "expect Recordd.rec_mesg visible=yes playing=yes\nexpect Recordd.rec_meter "
                              "visible=yes\nexpect Recordd.rec_time visible=yes\n"
                              "mic 500\nclick Recordd.rec_btn\n");
    EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, 500, 0));
    // Reading the text ends the capture. GoogleTest allows one at a time, so leaving it running
    // would break the next test that starts one.
    testing::internal::GetCapturedStderr();
}

// The bound: blocks of a million samples, the 27th crossing 10 minutes.
std::string recordPastTheBound() {
    std::string s;
    for (int k = 0; k < 27; ++k) s += "mic 1000000\n";
    return s;
}

const std::string boundSays = "Stopped at 10 minutes, the longest a recording can be.";

TEST(RecorderBound, ARecordingEndsByItselfAtTenMinutesAsIfTheRecordControlWereClicked) {
    const int bound = int(practice::maxRecordSamples);
    ASSERT_EQ(bound, 10 * 60 * 44100);
    CourseRun course;
    // One line of the script, "mic 1000000" with its line break, is 12 characters, so this keeps
    // 26 of the 27 lines: 26,000,000 samples, 460,000 short of the bound.
    course.run(openRecorder + "click Recordd.rec_btn\n" + recordPastTheBound().substr(0, 26 * 12));
    EXPECT_EQ(course.run("print recorder"), recorder(true, false, 26000000, 0, 0));
    // The 27th block gives its first 460,000 samples to the take and loses the other 540,000. The
    // panel then looks as it does after a click on the record control, except for the message.
    EXPECT_SCRIPT(course, shows(Shows::FirstRecording) + "mic 1000000\n" + shows(Shows::Ready) +
                              fieldSays(N::recorderState, boundSays) + fieldSays(N::playTime, "Length 10:00") +
                              meterOn(1));
    EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, bound, 0));
    EXPECT_NE(course.run("print mic").find("capture=off"), std::string::npos);
    // The take holds the first 26,460,000 samples; the block's rest is dropped.
    EXPECT_EQ(course.run("click Recordd.play_btn\nout 100"), played(100, 1, 100));
    // The next recording starts from nothing and clears the message.
    EXPECT_SCRIPT(course, "click Recordd.play_btn\nclick Recordd.rec_btn\n" + fieldSays(N::recorderState, ""));
}

TEST(RecorderBound, ReachedWhileTheTakePlaysItEndsThePlaybackBeforeReplacingTheTake) {
    CourseRun course;
    // Leaves read at 8192 in the old take with most of that request unheard, so a swap without
    // ending the playback would show up in the checks below.
    course.run(openWithTake(20000) + "click Recordd.rec_btn\nclick Recordd.play_btn\nout 10");
    EXPECT_SCRIPT(course, shows(Shows::PlayingWhileRecording) + recordPastTheBound() + shows(Shows::Ready) +
                              fieldSays(N::recorderState, boundSays));
    EXPECT_EQ(course.run("print recorder"), recorder(false, false, 0, int(practice::maxRecordSamples), 0));
    EXPECT_EQ(course.run("out 10"), nothingPlayed);
}

}  // namespace
}  // namespace sectionstest

namespace sectionstest {
namespace {

// The course, and with it the recorder, may end while a recording or a
// playback is under way: the microphone and the sound output, which outlive
// it, are left with nothing of the recorder attached.
class EndedCourse : public ::testing::Test {
protected:
    void runTo(std::unique_ptr<app::Course>& course, std::string_view path, int frame) {
        // Looks at the frame before ticking, so a clip already there costs no tick. The limit of
        // 1000 keeps a frame that is never reached from hanging the test; the caller is not told,
        // and a later check has to fail.
        for (int i = 0; i < 1000 && course->stage().at(path).frame() != frame; ++i) course->stage().tick();
    }
    void click(std::unique_ptr<app::Course>& course, std::string_view path) {
        course->stage().click(course->stage().at(path).id());
    }
    std::unique_ptr<app::Course> openRecorder() {
        // The same sound output fills two places of the services. They are the fixture's own
        // members, so they live on when a test destroys the course.
        auto course =
            std::make_unique<app::Course>(coursetest::package(), services::Services{device, microphone, sound, sound});
        course->start();
        runTo(course, "root", content::layout::root::mainScreen);
        click(course, content::names::recorderDoor);
        runTo(course, content::names::recorderPanel, content::layout::recorder::open);
        return course;
    }

    headless::HeadlessDevice device;
    headless::HeadlessMicrophone microphone;
    headless::HeadlessSoundOutput sound;
};

TEST_F(EndedCourse, ARecordingUnderWayIsDetachedFromTheMicrophone) {
    auto course = openRecorder();
    click(course, content::names::recordButton);
    // Needed for the last check to mean anything: a microphone that never started would also
    // report no capture at the end.
    ASSERT_TRUE(microphone.capturing());
    course.reset();
    EXPECT_FALSE(microphone.capturing());
}

TEST_F(EndedCourse, APlaybackUnderWayIsDetachedFromTheSoundOutput) {
    auto course = openRecorder();
    click(course, content::names::recordButton);
    microphone.deliver(4410);
    click(course, content::names::recordButton);
    click(course, content::names::playTakeButton);
    // Ten of the 4410 samples have been heard, so the playback is under way with most of the take
    // still to come. The silence after the reset therefore cannot be the take simply running out.
    ASSERT_GT(sound.play(10).frames, 0u);
    course.reset();
    EXPECT_EQ(sound.play(10).frames, 0u) << "nothing supplies the output once the recorder is gone";
}

}  // namespace
}  // namespace sectionstest
