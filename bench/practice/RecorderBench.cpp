// What a recording costs: the time to take in a 10-minute recording and end
// it, and the heap's high-water mark meanwhile. The microphone hands over
// 1,470 samples a block, what the main loop passes on thirty times a second.
// The high-water mark is counted by this program's own operator new.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "app/Course.h"
#include "content/Names.h"
#include "content/Package.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/headless/HeadlessMicrophone.h"
#include "platform/headless/HeadlessSoundOutput.h"
#include "practice/Recorder.h"

namespace {

std::size_t heapNow = 0, heapPeak = 0;

void* counted(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    heapNow += malloc_usable_size(p);
    heapPeak = std::max(heapPeak, heapNow);
    return p;
}

void uncounted(void* p) noexcept {
    if (!p) return;
    heapNow -= malloc_usable_size(p);
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { uncounted(p); }

namespace {

namespace N = content::names;

std::shared_ptr<const clips::Library> package() {
    static auto library = content::loadPackage(COURSE_BENCH_PACKAGE);
    return library;
}

struct OpenRecorder {
    headless::HeadlessDevice device;
    headless::HeadlessMicrophone microphone;
    headless::HeadlessSoundOutput sound;
    app::Course course{package(), services::Services{device, microphone, sound, sound}};
    OpenRecorder() {
        course.start();
        for (int i = 0; i < 202; ++i) course.stage().tick();
        click(N::recorderDoor);
        for (int i = 0; i < 16; ++i) course.stage().tick();
    }
    void click(std::string_view path) { course.stage().click(course.stage().at(path).id()); }
};

// A first recording of the opening, from its first block to the take.
void recordTenMinutes(benchmark::State& state) {
    const std::vector<float> block(1470, 0.25f);
    double peakAbove = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto open = std::make_unique<OpenRecorder>();
        const std::size_t before = heapNow;
        heapPeak = heapNow;
        state.ResumeTiming();
        open->click(N::recordButton);
        for (std::size_t taken = 0; taken < practice::maxRecordSamples; taken += block.size())
            open->microphone.deliver(std::span<const float>(block));
        benchmark::DoNotOptimize(open->course.recorderStatus());
        state.PauseTiming();
        peakAbove = std::max(peakAbove, double(heapPeak - before));
        open.reset();
        state.ResumeTiming();
    }
    const double take = double(practice::maxRecordSamples * sizeof(float));
    state.counters["peak_MB"] = peakAbove / 1e6;
    state.counters["peak_per_take"] = peakAbove / take;
}
BENCHMARK(recordTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
