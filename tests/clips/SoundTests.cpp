// Timeline sound, and clips that go on running while hidden.

#include <gtest/gtest.h>

#include <ostream>

#include "tests/clips/Fixture.h"

namespace clipstest {
namespace {

using clips::ClipHandle;
using clips::Stage;

// The expected offsets below are multiples of this, so it has to match the stage's own count of
// samples for one frame; otherwise the cases with a non-zero offset fail.
constexpr std::int64_t samplesPerFrame = 1470;

// Talk (ten frames, stopped) carries "voice" on frames 3–6 and "bell" on 8–9.
std::shared_ptr<const clips::Library> talkLibrary() {
    LibraryBuilder b;
    // The ids that addSound returns are dropped and the spans below use 0 and 1 instead, so the
    // order of these two calls matters. Both sounds last 20 frames, longer than either span, so
    // neither runs out while its span lasts.
    b.addSound("voice", 20 * samplesPerFrame);
    b.addSound("bell", 20 * samplesPerFrame);
    b.add("Root", 1);
    b.add("Box", 1);
    clips::Symbol& talk = b.add("Talk", 10);
    talk.startsStopped = true;
    // Each entry is a sound id, a first frame and a last frame, both ends included. Frames 1, 2, 7
    // and 10 are left bare for the cases that expect silence.
    talk.sounds = {{0, 3, 6}, {1, 8, 9}};
    b.place("Root", "Box", "box").place("Box", "Talk", "talk");
    return b.finish("Root");
}

// One sound as the tests compare it, without the clip id. Equality covers all three fields, and
// the stream operator makes a failed comparison readable.
struct Heard {
    int sound, frame;
    std::int64_t offset;
    friend bool operator==(const Heard&, const Heard&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Heard& h) {
        return os << "{sound " << h.sound << " frame " << h.frame << " offset " << h.offset << "}";
    }
};

// Checks the clip id of each sound here, so that the expected lists need not name it. A sound from
// another clip fails the check but is still put in the list.
std::vector<Heard> heardFrom(const Stage& stage, clips::ClipId clip) {
    std::vector<Heard> out;
    for (const auto& h : stage.heardSounds()) {
        EXPECT_EQ(h.clip, clip);
        out.push_back({h.sound, h.frame, h.sampleOffset});
    }
    return out;
}

// The steps run on a started stage. What is compared is the sound at the end of them, not a record
// of everything heard on the way.
struct SoundCase {
    const char* name;
    std::function<void(Stage&, ClipHandle)> steps;
    std::vector<Heard> heard;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

class SoundTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundTest, HeardFromThePointOfTheFrameReached) {
    Stage stage(talkLibrary());
    stage.start();
    ClipHandle talk = stage.at("box.talk");
    GetParam().steps(stage, talk);
    EXPECT_EQ(heardFrom(stage, talk.id()), GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(
    Sound, SoundTest,
    ::testing::Values(
        SoundCase{"SilentBeforeItsSpan", [](Stage&, ClipHandle t) { t.gotoAndPlay(2); }, {}},
        SoundCase{"FromTheSpansFirstFrame", [](Stage&, ClipHandle t) { t.gotoAndPlay(3); }, {{0, 3, 0}}},
        SoundCase{"FromAFrameInside", [](Stage&, ClipHandle t) { t.gotoAndPlay(5); }, {{0, 5, 2 * samplesPerFrame}}},
        SoundCase{"OnTheSpansLastFrame", [](Stage&, ClipHandle t) { t.gotoAndPlay(6); }, {{0, 6, 3 * samplesPerFrame}}},
        SoundCase{"FollowsPlayback",
                  [](Stage& s, ClipHandle t) {
                      // Two ticks take the clip from 3 through 4 to 5, so the offset is (5 - 3) *
                      // 1470 = 2940 samples.
                      t.gotoAndPlay(3);
                      s.tick();
                      s.tick();
                  },
                  {{0, 5, 2 * samplesPerFrame}}},
        SoundCase{"GotoInsideTheSpanMovesThePoint",
                  [](Stage&, ClipHandle t) {
                      // The second go-to replaces the point set by the first: frame 4 is one frame
                      // into the span, not three.
                      t.gotoAndPlay(6);
                      t.gotoAndPlay(4);
                  },
                  {{0, 4, samplesPerFrame}}},
        SoundCase{"OtherSpanCountsFromItsOwnFirstFrame",
                  [](Stage&, ClipHandle t) { t.gotoAndPlay(9); },
                  {{1, 9, samplesPerFrame}}},
        SoundCase{"StoppedInsideIsSilent", [](Stage&, ClipHandle t) { t.gotoAndStop(4); }, {}},
        SoundCase{"StopSilencesAtOnce",
                  [](Stage&, ClipHandle t) {
                      t.gotoAndPlay(4);
                      t.stop();
                  },
                  {}},
        SoundCase{"StepSilences",
                  [](Stage&, ClipHandle t) {
                      // The step goes from 4 to 5, still inside the voice's span, so leaving the
                      // span cannot be what silences it.
                      t.gotoAndPlay(4);
                      t.nextFrame();
                  },
                  {}},
        SoundCase{"SilentFrameSilencesAtOnce",
                  [](Stage& s, ClipHandle t) {
                      // The tick moves from 6 to 7, which carries no sound; no stop is called.
                      t.gotoAndPlay(6);
                      s.tick();
                  },
                  {}},
        SoundCase{"PlayResumesWhereItStopped",
                  [](Stage&, ClipHandle t) {
                      // The stop on 5 is silent, and play() then sounds from that same frame
                      // without moving on.
                      t.gotoAndStop(5);
                      t.play();
                  },
                  {{0, 5, 2 * samplesPerFrame}}},
        SoundCase{"HiddenClipIsHeard",
                  [](Stage&, ClipHandle t) {
                      t.hide();
                      t.gotoAndPlay(3);
                  },
                  {{0, 3, 0}}},
        SoundCase{"InsideAHiddenParentIsHeard",
                  [](Stage& s, ClipHandle t) {
                      s.at("box").hide();
                      t.gotoAndPlay(4);
                      s.tick();
                  },
                  {{0, 5, 2 * samplesPerFrame}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- hidden clips go on running ---------------------------------------------

class HiddenTest : public ::testing::TestWithParam<const char*> {};

TEST_P(HiddenTest, FramesActionsAndSoundAsIfShown) {
    Stage stage(talkLibrary());
    ActionLog log;
    // Bound before start(), so that the action of frame 1 is in the log too.
    log.bindEveryFrame(stage, "Talk");
    stage.start();
    if (*GetParam()) stage.at(GetParam()).hide();
    ClipHandle talk = stage.at("box.talk");
    talk.gotoAndPlay(3);
    stage.tick();
    stage.tick();
    EXPECT_EQ(talk.frame(), 5);
    EXPECT_TRUE(talk.playing());
    // Talk2 is absent because the go-to jumps from 1 straight to 3; the two ticks then enter 4 and
    // 5.
    EXPECT_EQ(log.entries(), (std::vector<std::string>{"Talk1", "Talk3", "Talk4", "Talk5"}));
    EXPECT_EQ(heardFrom(stage, talk.id()), (std::vector<Heard>{{0, 5, 2 * samplesPerFrame}}));
}

// The empty path is the control: nothing hidden.
INSTANTIATE_TEST_SUITE_P(Hidden, HiddenTest, ::testing::Values("", "box.talk", "box", "root"));

}  // namespace
}  // namespace clipstest
