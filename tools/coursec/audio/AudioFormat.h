#pragma once

namespace coursec {

// Every sound of the package is played by the same mixer at one rate, so
// everything this library produces is mono float at this rate.
inline constexpr int kSampleRate = 44100;

}  // namespace coursec
