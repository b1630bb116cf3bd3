#pragma once

#include <vector>

namespace coursec {

// A sine tone at 44.1 kHz with 5 ms fades at both ends (a tone that starts or
// stops at full level clicks). Throws std::runtime_error for a negative
// length, a frequency outside 0 to 22050 Hz or an amplitude outside 0 to 1.
std::vector<float> makeTone(double seconds, double hz, float amplitude);

}  // namespace coursec
