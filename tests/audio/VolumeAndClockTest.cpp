// Master volume over everything mixed, the device-paced clock, the
// wall-clock mode without a device, and the decoder thread of the device mode.

#include <chrono>
#include <thread>

#include "tests/audio/MixerRig.h"

namespace audiotest {
namespace {

constexpr int full = services::SoundOutput::maxFramesPerRequest;

TEST(MasterVolume, ScalesTimelineAndGeneratedSoundAlike) {
    for (const double factor : {0.0, 0.5, 1.0}) {
        SCOPED_TRACE(factor);
        MixerRig rig;
        const int tone = rig.addSound("tone", sweep(20 * perFrame, 0.5f, 300, 900));
        rig.lay(tone, 1, 20);
        rig.begin();
        // Set before either sound starts: it holds for sound that comes later.
        rig.mixer().setVolume(factor);
        EXPECT_EQ(rig.mixer().volume(), factor);
        rig.mixer().setSupplier([](std::vector<float>& out) { out.assign(2 * full, 0.25f); });
        rig.mixer().startChannel();
        rig.mixer().serviceGenerated();
        rig.root().gotoAndPlay(1);
        rig.hear();
        rig.mixer().pump();
        const auto& ref = rig.reference(tone);
        EXPECT_TRUE(framesAre(rig.render(perFrame), 0, perFrame,
                              [&](std::size_t i) { return float(factor) * (ref[i] + 0.25f); }));
    }
}

TEST(MasterVolume, OutOfRangeIsClampedAndNamed) {
    MixerRig rig;
    rig.begin();
    struct Case {
        double given, kept;
        const char* said;
    };
    for (const Case c :
         {Case{1.5, 1.0, "outside 0 to 1"}, Case{-0.25, 0.0, "outside 0 to 1"}, Case{std::nan(""), 0.0, "got nan"}}) {
        SCOPED_TRACE(c.given);
        testing::internal::CaptureStderr();
        rig.mixer().setVolume(c.given);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rig.mixer().volume(), c.kept);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
}

TEST(Clock, FramesPlayedCountsWhatTheDeviceConsumed) {
    MixerRig rig;
    rig.begin();
    EXPECT_EQ(rig.mixer().framesPlayed(), 0);
    rig.render(1024);
    rig.render(446);
    EXPECT_EQ(rig.mixer().framesPlayed(), 1470);
}

TEST(Clock, WithoutADeviceTheWallClockRulesAndNothingIsMixed) {
    MixerRig rig;
    const int tone = rig.addSound("tone", sweep(20 * perFrame, 0.5f, 300, 900));
    rig.lay(tone, 1, 20);
    auto now = std::chrono::nanoseconds(5'000'000'000);  // any starting point
    rig.begin({audio::Mixer::Mode::WallClock, [&now] { return now; }});
    auto& mixer = rig.mixer();
    EXPECT_EQ(mixer.framesPlayed(), 0);
    now += std::chrono::milliseconds(500);
    EXPECT_EQ(mixer.framesPlayed(), 22050);

    rig.root().gotoAndPlay(1);
    rig.hear();
    mixer.pump();
    EXPECT_EQ(mixer.openDecoders(), 0) << "nothing is mixed, so nothing is decoded";
    EXPECT_TRUE(framesAre(rig.render(100), 0, 100, silence()));

    // Generated sound still passes in time: asked for, then completed once
    // the wall clock has gone past its length.
    int requests = 0, completed = 0;
    mixer.setSupplier([&](std::vector<float>& out) {
        ++requests;
        out.assign(2 * (requests == 1 ? full : 1000), 0.5f);
    });
    const auto channel = mixer.startChannel();
    mixer.onComplete(channel, [&] { ++completed; });
    mixer.serviceGenerated();
    EXPECT_EQ(requests, 1);
    now += std::chrono::nanoseconds(std::int64_t(full) * 1'000'000'000 / 44100);
    mixer.serviceGenerated();
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(completed, 0);
    now += std::chrono::milliseconds(23);  // a little more than 1000 frames
    mixer.serviceGenerated();
    EXPECT_EQ(completed, 1);
}

TEST(DeviceMode, TheDecoderThreadFillsVoicesInStep) {
    MixerRig rig;
    const int tone = rig.addSound("tone", sweep(40 * perFrame, 0.5f, 300, 3000));
    rig.lay(tone, 1, 40);
    rig.begin({audio::Mixer::Mode::Device, {}});
    rig.root().gotoAndPlay(1);
    rig.hear(0);
    const auto& ref = rig.reference(tone);
    // The thread starts the voice when it can; whenever that is, what is
    // heard is the sample due at that device frame.
    bool heard = false;
    for (int block = 0; block < 100 && !heard; ++block) {
        const std::int64_t at = rig.mixer().framesPlayed();
        const auto out = rig.render(256);
        heard = std::any_of(out.begin(), out.end(), [](float s) { return s != 0; });
        if (!heard) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        else std::this_thread::sleep_for(std::chrono::milliseconds(30));  // let it fill the ring
        if (heard) {
            const std::int64_t next = rig.mixer().framesPlayed();
            EXPECT_TRUE(framesAre(rig.render(perFrame), 0, perFrame, soundFrom(ref, std::size_t(next))))
                << "first heard at frame " << at;
        }
    }
    EXPECT_TRUE(heard) << "the decoder thread never filled the voice";
    rig.root().stop();
    rig.hear();
    EXPECT_TRUE(framesAre(rig.render(perFrame), 0, perFrame, silence()));
}

}  // namespace
}  // namespace audiotest
