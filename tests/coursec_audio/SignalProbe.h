#pragma once

#include <span>
#include <vector>

namespace coursec::test {

// Median pitch of the voiced parts of 44.1 kHz speech, in Hz; 0 when
// nothing is voiced.
double medianPitch(std::span<const float> samples);

// Frequency of a steady tone from its rising zero crossings.
double toneFrequency(std::span<const float> samples);

// Index of the first and one past the last sample whose magnitude exceeds
// `threshold`; {0, 0} when none does.
struct Extent {
    std::size_t begin = 0;
    std::size_t end = 0;
};
Extent soundExtent(std::span<const float> samples, float threshold);

// Largest jump between neighbouring samples, not counting the join from
// the last sample back to the first.
float largestStep(std::span<const float> samples);

// How far a sample strays from the straight line through its neighbours
// (the second difference): largest inside the loop, and largest at the two
// samples either side of the join when the loop is played again. A click
// at the join shows up as a join value far above the inside one.
double largestBend(std::span<const float> samples);
double bendAtJoin(std::span<const float> samples);

}  // namespace coursec::test
