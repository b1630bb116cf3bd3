// The contour tracker and its package text.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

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

TEST(Contour, TracksThePitchOfVoicedSoundAndLeavesSilenceUnvoiced) {
    struct Case {
        double hertz;
        int midiTenths;
    };
    for (Case c : {Case{110, 450}, Case{220, 570}, Case{330, 640}}) {
        SCOPED_TRACE(c.hertz);
        auto samples = voiced(c.hertz, 1.0);
        samples.resize(samples.size() + 44100, 0.0f);
        const content::Contour contour = content::trackContour(samples);
        ASSERT_EQ(contour.pitch.size(), std::size_t((samples.size() + 1469) / 1470));
        int near = 0;
        for (std::size_t i = 2; i < 28; ++i) near += std::abs(contour.pitch[i] - c.midiTenths) <= 2;
        EXPECT_GE(near, 24);
        for (std::size_t i = 32; i < contour.pitch.size(); ++i) {
            EXPECT_EQ(contour.pitch[i], 0) << i;
            EXPECT_EQ(contour.level[i], content::Contour::silenceDb) << i;
        }
    }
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
