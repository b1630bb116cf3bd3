/*
 * Times renderMusic on the course's two music scores, one run each: argument 1 picks loop.json,
 * the other loop2.json, both from the source tree.
 */
#include "tools/coursec/audio/MusicSynth.h"

#include <benchmark/benchmark.h>

namespace coursec {
namespace {

void RenderCourseLoop(benchmark::State& state) {
    const auto score = std::filesystem::path(COURSE_SOURCE_DIR) / "course" / "music" /
                       (state.range(0) == 1 ? "loop.json" : "loop2.json");
    for (auto _ : state) benchmark::DoNotOptimize(renderMusic(score));
}
BENCHMARK(RenderCourseLoop)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace coursec
