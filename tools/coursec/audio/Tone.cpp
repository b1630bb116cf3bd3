/*
 * Computes a sine tone sample by sample after checking its arguments, scaling the samples near
 * both ends by a raised-cosine fade.
 */
#include "tools/coursec/audio/Tone.h"

#include "tools/coursec/audio/AudioFormat.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace coursec {

std::vector<float> makeTone(double seconds, double hz, float amplitude) {
    // The negated ranges here and below also reject NaN.
    if (!(seconds >= 0 && seconds <= 3600))
        throw std::runtime_error("tone length " + std::to_string(seconds) + " s is outside 0 to 3600 s");
    if (!(hz > 0 && hz < kSampleRate / 2.0))
        throw std::runtime_error("tone frequency " + std::to_string(hz) + " Hz is outside 0 to 22050 Hz");
    if (!(amplitude >= 0 && amplitude <= 1))
        throw std::runtime_error("tone amplitude " + std::to_string(amplitude) + " is outside 0 to 1");

    const auto count = static_cast<std::size_t>(std::llround(seconds * kSampleRate));
    // 5 ms is 220 samples; a very short tone fades over at most half its length, so the two fades
    // never overlap.
    const std::size_t fade = std::min<std::size_t>(kSampleRate / 200, count / 2);
    std::vector<float> tone(count);
    for (std::size_t n = 0; n < count; ++n) {
        double level = amplitude;
        const std::size_t edge = std::min(n, count - 1 - n);
        // Distance to the nearer end: with a fade of 220 the level is 0 at edge 0 and half the
        // amplitude at edge 110.
        if (edge < fade)
            level *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(edge) / static_cast<double>(fade));
        tone[n] =
            static_cast<float>(level * std::sin(2 * std::numbers::pi * hz * static_cast<double>(n) / kSampleRate));
    }
    return tone;
}

}  // namespace coursec
