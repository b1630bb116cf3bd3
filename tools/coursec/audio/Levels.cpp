/*
 * Measures how loud a run of mono samples is, as peak, plain RMS or RMS of the sounding parts. All
 * three end in toDb(), which holds the result at or above the floor, also for empty input.
 */
#include "tools/coursec/audio/Levels.h"

#include "tools/coursec/audio/AudioFormat.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace coursec {

namespace {

constexpr double kFloorDb = -200;

double toDb(double amplitude) { return amplitude > 0 ? std::max(kFloorDb, 20 * std::log10(amplitude)) : kFloorDb; }

double meanSquare(std::span<const float> samples) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return sum / static_cast<double>(samples.size());
}

}  // namespace

double peakDbfs(std::span<const float> samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return toDb(peak);
}

double rmsDbfs(std::span<const float> samples) { return toDb(std::sqrt(meanSquare(samples))); }

double activeRmsDbfs(std::span<const float> samples) {
    // 44100 / 50 = 882 samples; the last window may be shorter.
    constexpr std::size_t window = kSampleRate / 50;
    std::vector<double> energies;
    for (std::size_t start = 0; start < samples.size(); start += window)
        energies.push_back(meanSquare(samples.subspan(start, std::min(window, samples.size() - start))));
    if (energies.empty()) return kFloorDb;
    const double loudest = *std::max_element(energies.begin(), energies.end());
    // The energies are squared amplitudes, so 30 dB is a factor of 1000: with a loudest window of
    // 0.25 the gate is 0.00025.
    const double gate = loudest * 1e-3;  // 30 dB
    double sum = 0;
    std::size_t count = 0;
    for (double e : energies) {
        // In full silence the gate itself is 0 and no window lies below it; the second test drops
        // them, leaving count at 0.
        if (e < gate || e <= 0) continue;
        sum += e;
        ++count;
    }
    return count ? toDb(std::sqrt(sum / static_cast<double>(count))) : kFloorDb;
}

}  // namespace coursec
