#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace coursec {

// Makes speech `factor` times as long (1.3: 30 % longer) at the same pitch,
// with Rubber Band's finer engine, which keeps the voice's formants and
// transients; resampling would lower the voice instead. 44.1 kHz mono in
// and out. Throws std::runtime_error naming `what` for a factor outside
// 1-3 or when the library gives nothing back.
std::vector<float> timeStretch(std::span<const float> samples, double factor, std::string_view what);

}  // namespace coursec
