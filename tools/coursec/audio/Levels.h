#pragma once

#include <span>

namespace coursec {

// Levels in dB relative to full scale (1.0); silence gives a very low
// finite value rather than -infinity so that differences stay computable.
double peakDbfs(std::span<const float> samples);
double rmsDbfs(std::span<const float> samples);

// RMS of the parts that carry sound: 20 ms windows within 30 dB of the
// loudest one. Pauses between words would otherwise make slow speakers
// count as quiet ones.
double activeRmsDbfs(std::span<const float> samples);

}  // namespace coursec
