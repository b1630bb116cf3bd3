// Recognising one line: the sentence of the course whose take is nearest
// 4 seconds long, spoken as the course speaks it, with the model loaded
// beforehand as the worker thread has it by the time a take ends.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "SentenceTakes.h"
#include "content/Layouts.h"
#include "content/Package.h"
#include "recognition/Recogniser.h"

namespace {

recognitiontest::SentenceTake fourSecondLine() {
    const auto package = content::loadPackage(COURSE_BENCH_PACKAGE);
    recognitiontest::SentenceTake best;
    const double target = 4.0 * 44100;
    for (int page = 1; page <= content::layout::strip::pages; ++page) {
        auto take = recognitiontest::sentenceTake(*package, page);
        if (best.samples.empty() ||
            std::abs(double(take.samples.size()) - target) < std::abs(double(best.samples.size()) - target))
            best = std::move(take);
    }
    return best;
}

void recogniseFourSecondLine(benchmark::State& state) {
    static const recognitiontest::SentenceTake line = fourSecondLine();
    recognition::Recogniser recogniser;
    const auto words = recognition::lineWords(line.text);
    for (auto _ : state) benchmark::DoNotOptimize(recogniser.hear(line.samples, words));
    state.counters["take_s"] = double(line.samples.size()) / 44100;
    state.counters["page"] = line.page;
    state.SetLabel(line.text);
}
BENCHMARK(recogniseFourSecondLine)->Unit(benchmark::kMillisecond)->MinTime(2);

void loadModel(benchmark::State& state) {
    for (auto _ : state) recognition::Recogniser recogniser;
}
BENCHMARK(loadModel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
