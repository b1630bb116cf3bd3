// The sound device and the microphone through SDL's disk audio driver, which
// plays into a file and captures from one at the real rate: the device
// callback, the mixer's clock and the capture path run as on real hardware.

#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/SdlMicrophone.h"
#include "platform/sdl/SoundDevice.h"

namespace {

namespace fs = std::filesystem;

// Runs the sound output and the microphone against files instead of hardware. Each test gets a
// folder of its own, and SetUp points SDL's disk driver at an output and an input file there
// before any audio starts. The test then builds a SoundDevice or an SdlMicrophone, which picks
// those settings up, and polls with waitFor because audio moves on in real time. Messages are
// judged by capturing stderr around the calls that may print them. SDL is shut down before the
// folder is deleted.
class DiskAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs side by side from sharing files.
        dir = fs::temp_directory_path() / ("course-sdl-audio-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // The environment outlives a test, so setting all of it here also undoes what an earlier
        // test changed, such as a driver name that does not exist.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (dir / "out.raw").c_str(), 1);
        setenv("SDL_DISKAUDIOFILEIN", (dir / "in.raw").c_str(), 1);
        // Zero starts no subsystem, so a test can still change the driver before audio comes up.
        ASSERT_EQ(SDL_Init(0), 0);
    }
    void TearDown() override {
        SDL_Quit();
        fs::remove_all(dir);
    }

    // Polls for about 3 s at most (300 sleeps of 10 ms). The condition runs once more for the
    // result, even after it has held, so it must bear being called again.
    template <class Done>
    static bool waitFor(Done done) {
        for (int i = 0; i < 300 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    }

    fs::path dir;
    std::shared_ptr<clips::Library> library = std::make_shared<clips::Library>();
};

TEST_F(DiskAudio, TheDeviceDrivesTheMixersClock) {
    ::testing::internal::CaptureStderr();
    sdl::SoundDevice sound(library, {});
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(sound.open());
    EXPECT_EQ(sound.mixer().mode(), audio::Mixer::Mode::Device);
    EXPECT_TRUE(waitFor([&] { return sound.mixer().framesPlayed() >= 2 * sdl::SoundDevice::bufferFrames; }));
}

TEST_F(DiskAudio, WithoutADeviceTheMixerFollowsTheWallClockAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::chrono::nanoseconds now{0};
    ::testing::internal::CaptureStderr();
    // The clock is captured by reference: setting now later moves the mixer's time without any
    // real waiting.
    sdl::SoundDevice sound(library, [&] { return now; });
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(sound.open());
    EXPECT_EQ(sound.mixer().mode(), audio::Mixer::Mode::WallClock);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(err.rfind("course: no sound device (", 0), 0u) << err;
    EXPECT_NE(err.find("); running silent\n"), std::string::npos) << err;
    now = std::chrono::seconds(2);
    EXPECT_EQ(sound.mixer().framesPlayed(), 2 * 44100);
}

TEST_F(DiskAudio, ALostDeviceGivesWayToTheDefaultOne) {
    ::testing::internal::CaptureStderr();
    sdl::SoundDevice sound(library, {});
    ASSERT_TRUE(sound.open());
    sound.deviceRemoved(sound.id() + 1);  // another device: nothing to do
    // The replacement is opened within this call, and quietly: the message is for the case where
    // none can be had.
    sound.deviceRemoved(sound.id());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(sound.open());
    EXPECT_FALSE(sound.playingIntoNothing());
    EXPECT_EQ(err.find("went away"), std::string::npos) << err;
    const std::int64_t before = sound.mixer().framesPlayed();
    EXPECT_TRUE(waitFor([&] { return sound.mixer().framesPlayed() > before + 4096; }));
}

TEST_F(DiskAudio, WithNoDeviceLeftTheClockRunsOnIntoNothing) {
    ::testing::internal::CaptureStderr();
    sdl::SoundDevice sound(library, {});
    ASSERT_TRUE(sound.open());
    // The disk driver cannot write here, so no device can take over.
    setenv("SDL_DISKAUDIOFILE", (dir / "no-such-folder" / "out.raw").c_str(), 1);
    // The changed path matters only to a device opened from now on, which is the replacement
    // sought here.
    sound.deviceRemoved(sound.id());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(sound.open());
    EXPECT_TRUE(sound.playingIntoNothing());
    EXPECT_NE(err.find("course: the sound device went away ("), std::string::npos) << err;
    const std::int64_t before = sound.mixer().framesPlayed();
    // 4410 frames are a tenth of a second at 44100 a second, so the count must go on rising with
    // no device behind it.
    EXPECT_TRUE(waitFor([&] { return sound.mixer().framesPlayed() > before + 4410; }));
}

TEST_F(DiskAudio, CapturedSamplesArriveOnServiceWithTheGainApplied) {
    std::vector<float> input(8192);
    // A ramp from 0 to 99/400 = 0.2475, repeated every 100 samples. Doubled by the gain it peaks
    // at 0.495, below full scale, so no clipping can blur the comparison.
    for (std::size_t i = 0; i < input.size(); ++i) input[i] = float(i % 100) / 400.0f;
    {
        // The inner scope closes the stream, so the samples are in the file before the microphone
        // opens it.
        std::ofstream in(dir / "in.raw", std::ios::binary);
        in.write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size() * sizeof(float)));
    }
    sdl::SdlMicrophone mic;
    EXPECT_EQ(mic.permission(), services::Permission::Granted);
    mic.setSilenceLevel(0);
    mic.setGain(100);
    // The comparison below expects one sample out for each one in, so this rate must leave the
    // samples unconverted.
    mic.setRate(44);
    std::vector<float> got;
    // A span does not own its samples, so they are copied out during the call. Nothing locks got:
    // blocks must be handed over inside service(), on this thread.
    mic.attach([&](std::span<const float> block) { got.insert(got.end(), block.begin(), block.end()); });
    EXPECT_TRUE(mic.capturing());
    EXPECT_TRUE(waitFor([&] {
        mic.service();
        return got.size() >= 4096;
    }));
    mic.detach();
    EXPECT_FALSE(mic.capturing());
    ASSERT_GE(got.size(), 4096u);
    for (std::size_t i = 0; i < 4096; ++i) ASSERT_FLOAT_EQ(got[i], 2 * input[i]) << "sample " << i;
    // Nothing arrives once detached.
    const std::size_t had = got.size();
    // Long enough for about 2200 further samples at 44100 a second, had capture gone on.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    mic.service();
    EXPECT_EQ(got.size(), had);
}

TEST_F(DiskAudio, AMicrophoneThatCannotOpenIsReportedOnceAndDeliversNothing) {
    // No capture file: the disk driver's capture device cannot open.
    sdl::SdlMicrophone mic;
    int blocks = 0;
    ::testing::internal::CaptureStderr();
    mic.attach([&](std::span<const float>) { ++blocks; });
    mic.detach();
    // A second attempt fails just as the first did, but must not repeat the message.
    mic.attach([&](std::span<const float>) { ++blocks; });
    mic.service();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(mic.capturing());
    EXPECT_EQ(blocks, 0);
    EXPECT_EQ(err.rfind("course: no microphone (", 0), 0u) << err;
    // Starting at 1 skips the first message's own prefix, so a second message would be found.
    EXPECT_EQ(err.find("course:", 1), std::string::npos) << err;
}

TEST_F(DiskAudio, PermissionRequestsAreCounted) {
    sdl::SdlMicrophone mic;
    mic.requestPermission();
    mic.requestPermission();
    EXPECT_EQ(mic.requests(), 2);
}

}  // namespace
