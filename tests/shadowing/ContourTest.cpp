// The contour tracker and its package text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <utility>

#include "content/Contour.h"

namespace {

std::vector<float> tone(double hertz, double seconds, double amplitude = 0.3) {
    std::vector<float> s(std::size_t(seconds * 44100));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = float(amplitude * std::sin(2 * std::numbers::pi * hertz * double(i) / 44100.0));
    return s;
}

// A voice-like tone: a fundamental and a few falling harmonics.
std::vector<float> voiced(double hertz, double seconds) {
    std::vector<float> s(std::size_t(seconds * 44100));
    for (std::size_t i = 0; i < s.size(); ++i) {
        double v = 0;
        for (int h = 1; h <= 5; ++h) v += std::sin(2 * std::numbers::pi * hertz * h * double(i) / 44100.0) / h;
        s[i] = float(0.2 * v);
    }
    return s;
}

double midiTenths(double hertz) { return 690.0 + 120.0 * std::log2(hertz / 440.0); }

// Across a voice's range, plain and voice-like tones are found within a
// tenth of a semitone; at 950 Hz the period (46.4 samples) lies between
// whole lags, so a reading that skipped the interpolation would miss by 1.6.
// The second that follows is silence: unvoiced, at the lowest level.
TEST(Contour, FindsKnownPitchesWithinATenthOfASemitoneAndLeavesSilenceUnvoiced) {
    for (double hertz : {58.0, 82.0, 110.0, 123.0, 196.0, 262.0, 330.0, 440.0, 587.0, 950.0}) {
        for (bool harmonics : {false, true}) {
            SCOPED_TRACE(std::to_string(hertz) + (harmonics ? " with harmonics" : " sine"));
            auto samples = harmonics ? voiced(hertz, 1.0) : tone(hertz, 1.0);
            samples.resize(samples.size() + 44100, 0.0f);
            const content::Contour contour = content::trackContour(samples);
            ASSERT_EQ(contour.pitch.size(), std::size_t((samples.size() + 1469) / 1470));
            // The first hop's window is mostly the silence before the tone.
            for (std::size_t i = 1; i < 30; ++i) EXPECT_NEAR(contour.pitch[i], midiTenths(hertz), 1.0) << i;
            for (std::size_t i = 31; i < contour.pitch.size(); ++i) {
                EXPECT_EQ(contour.pitch[i], 0) << i;
                EXPECT_EQ(contour.level[i], content::Contour::silenceDb) << i;
            }
        }
    }
}

// Sound that has no pitch, or is too quiet to be the learner's voice, is
// unvoiced; its level is still measured.
TEST(Contour, NoiseAndSoundBelowTheSilenceGateAreUnvoiced) {
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 0.1f);
    std::vector<float> hiss(44100);
    for (float& s : hiss) s = noise(random);
    const auto faint = tone(220, 1.0, 0.004);  // RMS −51 dB, under the −45 dB gate
    for (const std::vector<float>* samples : {&std::as_const(hiss), &faint}) {
        const content::Contour contour = content::trackContour(*samples);
        EXPECT_EQ(std::count(contour.pitch.begin(), contour.pitch.end(), 0), std::ptrdiff_t(contour.pitch.size()));
        EXPECT_LT(contour.level[10], content::Contour::silenceDb);
    }
    EXPECT_EQ(content::trackContour(faint).level[10], 51);
    // Just over the gate the same tone is voiced.
    const content::Contour heard = content::trackContour(tone(220, 1.0, 0.01));
    EXPECT_NEAR(heard.pitch[10], midiTenths(220), 1.0);
}

TEST(Contour, LevelIsTheHopsRmsBelowFullScale) {
    const content::Contour loud = content::trackContour(tone(440, 0.5, 1.0));
    const content::Contour quiet = content::trackContour(tone(440, 0.5, 0.01));
    EXPECT_EQ(loud.level[3], 3);    // a full-scale sine: RMS −3 dB
    EXPECT_EQ(quiet.level[3], 43);  // 40 dB lower
}

// The device gets its samples in blocks of whatever size the platform
// chooses; the contour must not depend on them.
TEST(Contour, BlockSizesDoNotChangeTheContour) {
    const auto samples = voiced(180, 2.3);
    const content::Contour whole = content::trackContour(samples);
    for (std::size_t block : {1u, 441u, 1470u, 4096u}) {
        content::ContourTracker tracker;
        for (std::size_t at = 0; at < samples.size(); at += block)
            tracker.push(std::span(samples).subspan(at, std::min(block, samples.size() - at)));
        tracker.finish();
        EXPECT_EQ(tracker.contour(), whole) << block;
    }
}

TEST(Contour, TextRoundTripsAndRefusesWhatIsNotAContour) {
    const content::Contour c = content::trackContour(voiced(150, 0.4));
    const std::string text = content::encodeContour(c);
    EXPECT_EQ(content::decodeContour(text), c);
    EXPECT_EQ(content::decodeContour("samples 0\npitch\nlevel\n"), content::Contour{});
    for (const char* bad :
         {"", "samples 10\npitch 1\n", "samples 10\npitch 1 2\nlevel 3 4\n", "samples 1471\npitch 1 2\nlevel 3\n",
          "samples 10\npitch -5\nlevel 3\n", "samples 10\npitch 5\nlevel 300\n", "samples 10\npitch x\nlevel 3\n",
          "samples 10\npitch 5\nlevel 3\nmore\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(content::decodeContour(bad).has_value());
    }
}

}  // namespace
