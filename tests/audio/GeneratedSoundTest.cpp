// The generated-sound channel: asked for data on the main thread when it runs
// low, played in order, completed only once a short answer has been heard,
// and silenced at once by a stop.

#include <thread>

#include "tests/audio/MixerRig.h"

namespace audiotest {
namespace {

constexpr int full = services::SoundOutput::maxFramesPerRequest;

// Frame k of everything supplied is (k + 1, -(k + 1)) / 2^20: where a frame
// came from is plain from its value, and the channels cannot swap unseen.
float valueOf(std::int64_t k) { return float(k + 1) / 1048576.0f; }

class GeneratedSound : public ::testing::Test {
protected:
    void SetUp() override {
        rig.begin();
        mixer().setSupplier([this](std::vector<float>& out) {
            ++requests;
            const int frames = answers.empty() ? full : answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            for (int i = 0; i < frames; ++i, ++supplied) {
                out.push_back(valueOf(supplied));
                out.push_back(-valueOf(supplied));
            }
        });
    }
    audio::Mixer& mixer() { return rig.mixer(); }
    // Renders `frames` and checks they are supplied frames `from`, `from`+1, …
    ::testing::AssertionResult plays(int frames, std::int64_t from) {
        const auto out = rig.render(frames);
        for (int i = 0; i < frames; ++i)
            if (out[2 * i] != valueOf(from + i) || out[2 * i + 1] != -valueOf(from + i))
                return ::testing::AssertionFailure()
                       << "frame " << i << " is " << out[2 * i] * 1048576.0f - 1 << ", expected " << from + i;
        return ::testing::AssertionSuccess();
    }

    MixerRig rig;
    int requests = 0;
    std::int64_t supplied = 0;
    std::vector<int> answers;  // frames per answer; full ones after these
};

TEST_F(GeneratedSound, AsksWhenRunningLowAndPlaysInOrder) {
    mixer().serviceGenerated();
    EXPECT_EQ(requests, 0) << "no channel, no request";
    mixer().startChannel();
    mixer().serviceGenerated();
    EXPECT_EQ(requests, 1);
    mixer().serviceGenerated();
    EXPECT_EQ(requests, 1) << "a full request is held";
    EXPECT_TRUE(plays(100, 0));
    mixer().serviceGenerated();
    EXPECT_EQ(requests, 2) << "less than a request held";
    mixer().serviceGenerated();
    EXPECT_EQ(requests, 2);
    // Across the seam between answers, and on over many more.
    std::int64_t at = 100;
    for (int turn = 0; turn < 20; ++turn, at += 3000) {
        ASSERT_TRUE(plays(3000, at)) << "turn " << turn;
        mixer().serviceGenerated();
    }
}

TEST_F(GeneratedSound, CompletesOnceTheShortAnswerHasBeenPlayed) {
    answers = {full, 1000};
    const auto channel = mixer().startChannel();
    int completed = 0;
    std::thread::id completedOn;
    mixer().onComplete(channel, [&] {
        ++completed;
        completedOn = std::this_thread::get_id();
    });
    mixer().serviceGenerated();
    EXPECT_TRUE(plays(500, 0));
    mixer().serviceGenerated();
    EXPECT_EQ(requests, 2);
    EXPECT_TRUE(plays(full + 1000 - 501, 500));
    mixer().serviceGenerated();
    EXPECT_EQ(completed, 0) << "one frame is still to be played";
    EXPECT_TRUE(plays(1, full + 999));
    mixer().serviceGenerated();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    mixer().serviceGenerated();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(requests, 2) << "nothing is asked after the last answer";
    EXPECT_TRUE(framesAre(rig.render(500), 0, 500, silence()));
}

TEST_F(GeneratedSound, AnEmptyAnswerCompletesAtOnce) {
    answers = {0};
    const auto channel = mixer().startChannel();
    int completed = 0;
    mixer().onComplete(channel, [&] { ++completed; });
    mixer().serviceGenerated();
    EXPECT_EQ(completed, 1);
}

TEST_F(GeneratedSound, StopDropsWhatWasNotHeard) {
    answers = {full, 10};
    const auto first = mixer().startChannel();
    int completed = 0;
    mixer().onComplete(first, [&] { ++completed; });
    mixer().serviceGenerated();
    mixer().serviceGenerated();
    EXPECT_TRUE(plays(100, 0));
    mixer().serviceGenerated();
    mixer().stopChannel(first);
    EXPECT_TRUE(framesAre(rig.render(full + 100), 0, full + 100, silence()));
    mixer().serviceGenerated();
    EXPECT_EQ(completed, 0) << "a stopped channel does not complete";

    // A new channel starts from its own first answer, none of the old one's.
    const int asked = requests;
    const std::int64_t next = supplied;
    mixer().startChannel();
    mixer().serviceGenerated();
    EXPECT_EQ(requests, asked + 1);
    EXPECT_TRUE(plays(100, next));
}

TEST_F(GeneratedSound, StartingAnotherChannelStopsTheOneBefore) {
    const auto first = mixer().startChannel();
    int completed = 0;
    mixer().onComplete(first, [&] { ++completed; });
    mixer().serviceGenerated();
    // Before the audio thread has played or dropped anything of the first.
    const std::int64_t next = supplied;
    answers = {5};
    mixer().startChannel();
    mixer().serviceGenerated();
    EXPECT_TRUE(plays(5, next));
    EXPECT_TRUE(framesAre(rig.render(100), 0, 100, silence()));
    mixer().serviceGenerated();
    EXPECT_EQ(completed, 0);
}

TEST_F(GeneratedSound, AnOversizedAnswerIsCutToOneRequest) {
    answers = {full + 500};
    mixer().startChannel();
    testing::internal::CaptureStderr();
    mixer().serviceGenerated();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("gave 8692 frames"), std::string::npos) << said;
    EXPECT_TRUE(plays(full, 0));
    // The cut answer counts as full: the channel asks again and plays on.
    mixer().serviceGenerated();
    EXPECT_EQ(requests, 2);
    EXPECT_TRUE(plays(100, full + 500));
}

TEST_F(GeneratedSound, MixesWithTimelineSound) {
    MixerRig withTone;
    const int tone = withTone.addSound("tone", sweep(20 * perFrame, 0.25f, 300, 900));
    withTone.lay(tone, 1, 20);
    withTone.begin();
    withTone.mixer().setSupplier([](std::vector<float>& out) { out.assign(2 * full, 0.125f); });
    withTone.mixer().startChannel();
    withTone.mixer().serviceGenerated();
    withTone.root().gotoAndPlay(1);
    withTone.hear();
    withTone.mixer().pump();
    const auto out = withTone.render(perFrame);
    const auto& ref = withTone.reference(tone);
    EXPECT_TRUE(framesAre(out, 0, perFrame, [&](std::size_t i) { return ref[i] + 0.125f; }));
}

}  // namespace
}  // namespace audiotest
