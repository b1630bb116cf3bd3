/*
 * Measures pitch, extent and smoothness of sample buffers for the audio tests. The functions keep
 * no state and do not depend on each other. Both frequency probes assume 44.1 kHz input and return
 * 0 when they find nothing to measure. The step and bend probes return plain sample differences,
 * so a test can hold the join of a loop against the loop's own interior.
 */
#include "SignalProbe.h"

#include <algorithm>
#include <cmath>

namespace coursec::test {

// Compares each 40 ms frame with copies of itself shifted by one candidate period after another.
// The shift that correlates best gives the frame's pitch, and the median over the frames keeps a
// few wrong picks from moving the result.
double medianPitch(std::span<const float> samples) {
    // Averaging groups of four is a crude low-pass that makes autocorrelation
    // cheap enough for tests while keeping voice pitches far below Nyquist.
    constexpr int kDecimate = 4;
    constexpr double kRate = 44100.0 / kDecimate;
    std::vector<double> x(samples.size() / kDecimate);
    for (std::size_t i = 0; i < x.size(); ++i) {
        double sum = 0;
        for (int k = 0; k < kDecimate; ++k) sum += samples[i * kDecimate + static_cast<std::size_t>(k)];
        x[i] = sum / kDecimate;
    }
    // At 11025 Hz these come to a frame of 441 samples, a hop of 110 and lags from 27 to 183,
    // which covers about 408 down to 60 Hz.
    const auto frame = static_cast<std::size_t>(kRate * 0.04);
    const auto hop = static_cast<std::size_t>(kRate * 0.01);
    const auto shortestLag = static_cast<std::size_t>(kRate / 400);
    const auto longestLag = static_cast<std::size_t>(kRate / 60);
    std::vector<double> pitches;
    // The bound leaves room for the frame at its longest shift, so x[start + i + lag] stays
    // inside. Inputs under about 57 ms yield no frame at all.
    for (std::size_t start = 0; start + frame + longestLag < x.size(); start += hop) {
        double energy = 0;
        for (std::size_t i = 0; i < frame; ++i) energy += x[start + i] * x[start + i];
        // A mean square of 1e-4 is an RMS of 0.01, or -40 dB; quieter frames count as silence.
        if (energy / static_cast<double>(frame) < 1e-4) continue;
        double best = 0;
        std::size_t bestLag = 0;
        for (std::size_t lag = shortestLag; lag <= longestLag; ++lag) {
            double product = 0;
            double lagged = 0;
            for (std::size_t i = 0; i < frame; ++i) {
                product += x[start + i] * x[start + i + lag];
                lagged += x[start + i + lag] * x[start + i + lag];
            }
            // Dividing by both energies makes r independent of level, at most 1. The small
            // constant avoids a division by zero when the shifted stretch is silent.
            const double r = product / std::sqrt(energy * lagged + 1e-12);
            if (r > best) {
                best = r;
                bestLag = lag;
            }
        }
        // Weak matches are treated as unvoiced. The limit also excludes a frame without any
        // positive correlation, whose bestLag is still 0.
        if (best > 0.6) pitches.push_back(kRate / static_cast<double>(bestLag));
    }
    if (pitches.empty()) return 0;
    // Only the middle element needs its sorted place. For an even count this is the upper of the
    // two middle ones.
    std::nth_element(pitches.begin(), pitches.begin() + static_cast<std::ptrdiff_t>(pitches.size() / 2), pitches.end());
    return pitches[pitches.size() / 2];
}

double toneFrequency(std::span<const float> samples) {
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    // The crossings enclose one period fewer than their count: at samples 10, 110 and 210 there
    // are two periods in 200 samples, giving 441 Hz.
    return 44100.0 * static_cast<double>(crossings - 1) / static_cast<double>(last - first);
}

Extent soundExtent(std::span<const float> samples, float threshold) {
    Extent extent;
    const auto loud = [&](float s) { return std::abs(s) > threshold; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    if (first == samples.end()) return extent;
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
    extent.begin = static_cast<std::size_t>(first - samples.begin());
    // The distance from the reverse end is already one past the sample: with ten samples and the
    // last loud one at index 6, it is 7.
    extent.end = static_cast<std::size_t>(samples.rend() - last);
    return extent;
}

float largestStep(std::span<const float> samples) {
    float largest = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    return largest;
}

double largestBend(std::span<const float> samples) {
    double largest = 0;
    for (std::size_t i = 1; i + 1 < samples.size(); ++i)
        largest = std::max(largest, std::abs(static_cast<double>(samples[i + 1]) - 2.0 * samples[i] + samples[i - 1]));
    return largest;
}

double bendAtJoin(std::span<const float> samples) {
    const std::size_t n = samples.size();
    if (n < 3) return 0;
    // Both triples reach across the join. A ramp 0, 1, 2, 3 bends by 0 inside but by 4 at either
    // side of the join.
    const double atLast = std::abs(static_cast<double>(samples[0]) - 2.0 * samples[n - 1] + samples[n - 2]);
    const double atFirst = std::abs(static_cast<double>(samples[1]) - 2.0 * samples[0] + samples[n - 1]);
    return std::max(atLast, atFirst);
}

}  // namespace coursec::test
