/*
 * Lengthens mono speech in two passes over the same blocks: the stretcher first studies the whole
 * input, then processes it while collect() drains the output after each block. The pitch scale
 * stays at 1.0, so only the duration changes.
 */
#include "tools/coursec/audio/TimeStretch.h"

#include "tools/coursec/audio/AudioFormat.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace coursec {

namespace {

constexpr std::size_t kBlock = 4096;
constexpr double kLongestFactor = 3.0;

using RubberBand::RubberBandStretcher;

void collect(RubberBandStretcher& stretcher, std::vector<float>& out) {
    for (int ready = stretcher.available(); ready > 0; ready = stretcher.available()) {
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(ready));
        float* channel = out.data() + at;
        // retrieve() returns how many samples it really wrote; the second resize drops the rest.
        out.resize(at + stretcher.retrieve(&channel, static_cast<std::size_t>(ready)));
    }
}

}  // namespace

std::vector<float> timeStretch(std::span<const float> samples, double factor, std::string_view what) {
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    if (!(factor >= 1.0 && factor <= kLongestFactor))
        throw std::runtime_error(std::string(what) + ": cannot be stretched " + std::to_string(factor) +
                                 " times (1-3 can)");
    // Offline: the library studies the whole sentence first, so its stretch
    // follows the speech instead of guessing block by block. Without threads
    // every block is finished when process() returns.
    RubberBandStretcher stretcher(kSampleRate, 1,
                                  RubberBandStretcher::OptionProcessOffline | RubberBandStretcher::OptionEngineFiner |
                                      RubberBandStretcher::OptionThreadingNever,
                                  factor, 1.0);
    stretcher.setExpectedInputDuration(samples.size());
    for (std::size_t at = 0; at < samples.size(); at += kBlock) {
        const std::size_t count = std::min(kBlock, samples.size() - at);
        const float* channel = samples.data() + at;
        // The last argument marks the final block: 10000 samples go in as 4096, 4096 and 1808, and
        // only the third is final.
        stretcher.study(&channel, count, at + count == samples.size());
    }
    std::vector<float> out;
    // The spare block leaves room for output a little longer than the exact product.
    out.reserve(static_cast<std::size_t>(static_cast<double>(samples.size()) * factor) + kBlock);
    for (std::size_t at = 0; at < samples.size(); at += kBlock) {
        const std::size_t count = std::min(kBlock, samples.size() - at);
        const float* channel = samples.data() + at;
        stretcher.process(&channel, count, at + count == samples.size());
        collect(stretcher, out);
    }
    // Empty input ends here as well, since neither loop runs.
    if (out.empty()) throw std::runtime_error(std::string(what) + ": the time stretch gave no sound");
    return out;
}

}  // namespace coursec
