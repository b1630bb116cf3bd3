/*
 * Checks makeTone by measuring the samples it returns: length, frequency, peak, the fades at both
 * ends, and the requests it must refuse.
 */
#include "tools/coursec/audio/Tone.h"

#include "SignalProbe.h"
#include "tools/coursec/audio/Levels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace coursec {
namespace {

TEST(Tone, HasTheAskedLengthPitchAndLevel) {
    const std::vector<float> tone = makeTone(1.5, 523.25, 0.4f);
    // 1.5 s at 44100 samples a second.
    EXPECT_EQ(tone.size(), 66150u);
    EXPECT_NEAR(test::toneFrequency(tone), 523.25, 0.5);
    EXPECT_NEAR(peakDbfs(tone), 20 * std::log10(0.4), 0.01);
}

TEST(Tone, FadesInAndOut) {
    const std::vector<float> tone = makeTone(0.5, 1000, 1.0f);
    EXPECT_EQ(tone.front(), 0.0f);
    EXPECT_LT(std::abs(tone.back()), 1e-3f);
    // A full-scale 1000 Hz sine without a fade would step by about 0.14 between its first samples.
    EXPECT_LT(test::largestStep(std::span(tone).first(20)), 0.01f);
}

TEST(Tone, EmptyAndBadRequests) {
    EXPECT_TRUE(makeTone(0, 440, 0.5f).empty());
    EXPECT_EQ(makeTone(1.0 / 44100, 440, 0.5f).size(), 1u);
    // 30000 Hz is refused because it lies above 22050 Hz, half the sample rate.
    for (const auto& [seconds, hz, amplitude] :
         {std::tuple{-1.0, 440.0, 0.5f}, std::tuple{1.0, 0.0, 0.5f}, std::tuple{1.0, 30000.0, 0.5f},
          std::tuple{1.0, 440.0, 1.5f}, std::tuple{std::nan(""), 440.0, 0.5f}})
        EXPECT_THROW(makeTone(seconds, hz, amplitude), std::runtime_error) << seconds << " " << hz << " " << amplitude;
}

}  // namespace
}  // namespace coursec
