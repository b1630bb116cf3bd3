// What the mixer costs: mixing a second of four voices (the device's thread
// has to do it in far less than a second; the goal is 5 ms), the same with
// the decoding that feeds it, and memory over ten minutes of timeline sound,
// which must stay flat however long the clip.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "platform/audio/Mixer.h"
#include "platform/audio/VorbisStream.h"
#include "platform/clips/Stage.h"
#include "tests/audio/OggFiles.h"

namespace {

constexpr int perFrame = 1470;
constexpr int deviceBlock = 1024;

struct Course {
    std::shared_ptr<clips::Library> library = std::make_shared<clips::Library>();
    std::unique_ptr<clips::Stage> stage;
    std::unique_ptr<audio::Mixer> mixer;

    // One root clip of `frames` frames; every sound laid from frame 1.
    Course(int frames, int voices, std::int64_t samples) {
        clips::Symbol root;
        root.name = "root";
        root.frameCount = frames;
        for (int v = 0; v < voices; ++v) {
            const std::string name = "voice" + std::to_string(v) + "-" + std::to_string(samples);
            const auto path = audiotest::scratchFolder() / (name + ".ogg");
            if (!std::filesystem::exists(path))
                audiotest::writeOgg(path, audiotest::sweep(std::size_t(samples), 0.2f, 200 + 50 * v, 4000 - 300 * v));
            library->sounds.push_back({name, path.string(), samples});
            root.sounds.push_back({v, 1, frames});
        }
        library->symbols.push_back(root);
        library->rootSymbol = 0;
        library->finish();
        stage = std::make_unique<clips::Stage>(library);
        stage->start();
        mixer = std::make_unique<audio::Mixer>(library, audio::Mixer::Options{audio::Mixer::Mode::Manual, {}});
        mixer->update(stage->heardSounds(), 0);
        mixer->pump();
    }

    // Device blocks up to the next tick, then the tick: the main loop's part.
    template <typename Render>
    void playOneFrame(Render&& render) {
        const std::int64_t due = mixer->framesPlayed() + perFrame;
        while (mixer->framesPlayed() < due) {
            render(int(std::min<std::int64_t>(deviceBlock, due - mixer->framesPlayed())));
            mixer->pump();
        }
        stage->tick();
        mixer->update(stage->heardSounds(), mixer->framesPlayed());
    }
};

std::vector<float> block(2 * deviceBlock);

void BM_MixOneSecondOfFourVoices(benchmark::State& state) {
    Course course(600, 4, 600 * perFrame);
    for (auto _ : state) {
        // Only the device's share counts here: decoding runs on its own thread.
        std::chrono::nanoseconds mixing{0};
        for (int f = 0; f < 30; ++f)
            course.playOneFrame([&](int frames) {
                const auto t0 = std::chrono::steady_clock::now();
                course.mixer->render(block.data(), frames);
                mixing += std::chrono::steady_clock::now() - t0;
                benchmark::DoNotOptimize(block.data());
            });
        state.SetIterationTime(std::chrono::duration<double>(mixing).count());
        if (course.stage->root().frame() > 500) course.stage->root().gotoAndPlay(1);
    }
    state.counters["voices"] = 4;
}
BENCHMARK(BM_MixOneSecondOfFourVoices)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DecodeAndMixOneSecondOfFourVoices(benchmark::State& state) {
    Course course(600, 4, 600 * perFrame);
    for (auto _ : state) {
        for (int f = 0; f < 30; ++f)
            course.playOneFrame([&](int frames) {
                course.mixer->render(block.data(), frames);
                benchmark::DoNotOptimize(block.data());
            });
        if (course.stage->root().frame() > 500) course.stage->root().gotoAndPlay(1);
    }
}
BENCHMARK(BM_DecodeAndMixOneSecondOfFourVoices)->Unit(benchmark::kMillisecond);

std::int64_t heapInUse() { return std::int64_t(mallinfo2().uordblks); }

// The longest clip of the course, played from its first frame to its last.
void BM_TenMinutesOfTimelineSound(benchmark::State& state) {
    constexpr int frames = 17913;
    for (auto _ : state) {
        state.PauseTiming();
        Course course(frames, 1, std::int64_t(frames) * perFrame);
        state.ResumeTiming();
        const std::int64_t before = heapInUse();
        std::int64_t peak = before;
        for (int f = 1; f < frames; ++f) {
            course.playOneFrame([&](int n) { course.mixer->render(block.data(), n); });
            if (f % 300 == 0) peak = std::max(peak, heapInUse());
        }
        peak = std::max(peak, heapInUse());
        // The last frame's samples must be the last frame's: compare against
        // the file decoded on its own from that point.
        const std::int64_t at = course.mixer->framesPlayed();
        course.mixer->render(block.data(), deviceBlock);
        std::string error;
        auto reference = audio::VorbisStream::open(course.library->sounds[0].file, error);
        std::vector<float> expected(deviceBlock);
        reference->seek(at, error);
        long got = 0;
        while (got < deviceBlock) {
            const long n = reference->read(expected.data() + got, deviceBlock - got, error);
            if (n <= 0) break;
            got += n;
        }
        double worst = 0;
        for (long i = 0; i < got; ++i)
            worst = std::max(worst, double(std::fabs(block[2 * std::size_t(i)] - expected[std::size_t(i)])));
        state.counters["heap_growth_bytes"] = double(peak - before);
        state.counters["heap_in_use_bytes"] = double(before);
        state.counters["last_frame_max_error"] = worst;
        state.counters["frames"] = frames;
    }
}
BENCHMARK(BM_TenMinutesOfTimelineSound)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
