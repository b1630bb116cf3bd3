// The background music loops with its clip: at every restart of the loop,
// and where one part of it hands over to the next, the sound must run on
// without a gap, even with every core busy. The test plays as the course
// does: a device thread takes the course's blocks in real time, the main
// loop ticks by the smoothed device clock and tells the mixer what is heard,
// and the mixer's decoder thread opens, seeks and decodes.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/DeviceClock.h"
#include "platform/sdl/SoundDevice.h"
#include "platform/sdl/TickPacer.h"
#include "tests/audio/MixerRig.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int block = sdl::SoundDevice::bufferFrames, loopFrames = 60;

// Every core busy for the length of the run, when stress-ng is there.
class CpuLoad {
public:
    explicit CpuLoad(int seconds) {
        if (std::system("command -v stress-ng >/dev/null 2>&1") != 0) return;
        const std::string command = "stress-ng --cpu 0 --timeout " + std::to_string(seconds) + "s --quiet";
        pipe_ = popen(command.c_str(), "r");
    }
    ~CpuLoad() {
        if (pipe_) pclose(pipe_);
    }
    bool on() const { return pipe_ != nullptr; }

private:
    FILE* pipe_ = nullptr;
};

// The longest run of silent frames after the sound first sounds.
std::size_t longestSilence(const std::vector<float>& out) {
    std::size_t frame = 0, frames = out.size() / 2;
    while (frame < frames && out[2 * frame] == 0) ++frame;
    std::size_t longest = 0, run = 0;
    for (; frame < frames; ++frame) {
        run = std::fabs(out[2 * frame]) < 1e-7f ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// The loop of `loopFrames` frames laid in `parts` sounds, each taking over
// on the frame after the one before ends, played for `seconds` with every
// core busy: the longest silence after the music first sounds.
std::size_t longestSilenceUnderLoad(int parts, int seconds) {
    audiotest::MixerRig rig;
    const std::vector<float> loop = audiotest::sweep(loopFrames * audiotest::perFrame, 0.5f, 200, 3000);
    const int framesPerPart = loopFrames / parts;
    for (int part = 0; part < parts; ++part) {
        const auto from = loop.begin() + std::ptrdiff_t(part * framesPerPart * audiotest::perFrame);
        const int sound =
            rig.addSound("music" + std::to_string(part), std::vector<float>(from, from + framesPerPart * audiotest::perFrame));
        rig.lay(sound, 1 + part * framesPerPart, (part + 1) * framesPerPart);
    }
    rig.begin({audio::Mixer::Mode::Device, {}});
    audio::Mixer& mixer = rig.mixer();
    rig.root().play();

    CpuLoad load(seconds + 2);
    const std::size_t total = std::size_t(seconds) * 44100 / block * block;
    std::vector<float> out(total * 2);
    const auto start = Clock::now();
    std::thread device([&] {
        for (std::size_t done = 0; done < total; done += block) {
            std::this_thread::sleep_until(start + std::chrono::microseconds(done * 1'000'000 / 44100));
            mixer.render(out.data() + 2 * done, block);
        }
    });

    sdl::DeviceClock clock(44100);
    sdl::TickPacer pacer(audiotest::perFrame, 0);
    constexpr std::int64_t lead = sdl::TickPacer::leadMilliseconds * 44100 / 1000;
    rig.hear(0);
    const auto nowNs = [] { return std::chrono::nanoseconds(Clock::now().time_since_epoch()); };
    while (Clock::now() - start < std::chrono::seconds(seconds)) {
        const audio::Mixer::Position p = mixer.position();
        clock.observe(p.frames, p.at);
        std::this_thread::sleep_until(
            Clock::time_point(std::chrono::duration_cast<Clock::duration>(clock.timeOf(pacer.nextDue() - lead))));
        const std::int64_t now = clock.framesAt(nowNs()) + lead + 88;
        while (const auto due = pacer.next(now)) {
            rig.stage().tick();
            mixer.update(rig.stage().heardSounds(), *due);
        }
    }
    device.join();
    if (!load.on()) std::cerr << "stress-ng is not installed: the music played on an idle machine\n";
    return longestSilence(out);
}

// One sound for the whole loop, and the loop in two sounds that take turns
// (as the two music clips carry the course's music): a new sound opened on
// every turn must take over as seamlessly as a seek back to the start.
TEST(MusicLoop, RestartsWithoutAGapUnderFullLoad) {
    for (const int parts : {1, 2}) EXPECT_LT(longestSilenceUnderLoad(parts, 5), 16u) << parts << " part(s)";
}

}  // namespace
