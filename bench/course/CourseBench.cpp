// The cost of loading the package and of one tick of the whole course on
// the main screen, and of the busiest moment: a lesson speaking with the
// grammar section open.

#include <benchmark/benchmark.h>

#include "app/Course.h"
#include "content/Package.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/headless/HeadlessMicrophone.h"
#include "platform/headless/HeadlessSoundOutput.h"

namespace {

std::shared_ptr<const clips::Library> package() {
    static auto library = content::loadPackage(COURSE_BENCH_PACKAGE);
    return library;
}

struct HeadlessCourse {
    headless::HeadlessDevice device;
    headless::HeadlessMicrophone microphone;
    headless::HeadlessSoundOutput sound;
    app::Course course{package(), services::Services{device, microphone, sound, sound}};
    HeadlessCourse() {
        course.start();
        for (int i = 0; i < 202; ++i) course.stage().tick();
    }
};

void loadPackage(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(content::loadPackage(COURSE_BENCH_PACKAGE));
}
BENCHMARK(loadPackage)->Unit(benchmark::kMillisecond);

void tickMainScreen(benchmark::State& state) {
    HeadlessCourse h;
    for (auto _ : state) h.course.stage().tick();
}
BENCHMARK(tickMainScreen)->Unit(benchmark::kMicrosecond);

void tickSpeakingWithGrammarOpen(benchmark::State& state) {
    HeadlessCourse h;
    auto& stage = h.course.stage();
    stage.click(stage.at("a1").id());
    for (int i = 0; i < 400; ++i) stage.tick();
    stage.click(stage.at("grammar.grammer.movieClip_1").id());
    for (int i = 0; i < 30; ++i) stage.tick();
    stage.click(stage.at("grammar.grammer.stageg.stageg6.gramar6.startg").id());
    for (auto _ : state) {
        stage.tick();
        benchmark::DoNotOptimize(stage.heardSounds());
    }
}
BENCHMARK(tickSpeakingWithGrammarOpen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
