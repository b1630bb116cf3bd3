// The background music as the package holds it: two loops that each fill
// their clip's frames exactly, join without a click, and sit well below the
// speech.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "BuiltMainScreen.h"
#include "content/Names.h"
#include "tools/coursec/audio/Levels.h"
#include "tools/coursec/audio/OggVorbis.h"
#include "tools/coursec/audio/SpeechShaping.h"
#include "tools/coursec/builders/MainScreenMusic.h"

namespace mainscreen_test {
namespace {

namespace N = content::names;
using namespace coursec::mainscreen;
constexpr std::size_t samplesPerFrame = 1470;

// The largest step between neighbouring samples inside the loop.
float largestStep(const std::vector<float>& s) {
    float step = 0;
    for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
    return step;
}

std::vector<float> sine(std::size_t n, double cycles, float amplitude) {
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = float(amplitude * std::sin(2 * std::numbers::pi * cycles * double(i) / double(n)));
    return s;
}

TEST(MainScreenMusic, EachLoopFillsItsClipAndPlaysFromItsFirstFrame) {
    const auto& screen = built();
    const auto& lib = *screen.library;
    for (const auto& part : musicParts) {
        SCOPED_TRACE(std::string(part.clip));
        const auto& clip = symbolAt(lib, std::string(N::music) + "." + std::string(part.clip));
        EXPECT_FALSE(clip.startsStopped) << "the music plays as it comes in";
        ASSERT_EQ(clip.sounds.size(), 1u);
        const auto& span = clip.sounds[0];
        EXPECT_EQ(span.firstFrame, 1);
        EXPECT_EQ(span.lastFrame, clip.frameCount);
        const auto& sound = lib.sounds[span.sound];
        EXPECT_EQ(sound.sampleCount, std::int64_t(clip.frameCount * samplesPerFrame));
        EXPECT_GT(clip.frameCount, 30 * 10) << "a loop of some length, not a jingle";
    }
}

TEST(MainScreenMusic, TheLoopsTogetherSitAtLeast18dBBelowTheSpeechAndJoinSmoothly) {
    const auto& screen = built();
    std::vector<float> loops[2];
    for (int i = 0; i < 2; ++i) {
        loops[i] =
            coursec::readOggVorbis(screen.packageFolder / "sounds" / (std::string(musicParts[i].sound) + ".ogg"));
        const auto& s = loops[i];
        ASSERT_FALSE(s.empty());
        EXPECT_GT(coursec::rmsDbfs(s), -70) << "the music is heard at all";
        EXPECT_LE(std::abs(s.back() - s.front()), largestStep(s)) << "no click where the loop starts again";
    }
    const auto mix = mixLoops(loops[0], loops[1]);
    EXPECT_LE(coursec::peakDbfs(mix), coursec::kSpeechCeilingDbfs - 18);
    EXPECT_LE(coursec::activeRmsDbfs(mix), coursec::kSpeechActiveRmsDbfs - 18);
}

TEST(MainScreenMusic, ALoopOfPartFramesIsStretchedIntoWholeFramesWithoutASeam) {
    for (std::size_t n : {std::size_t(44100 + 500), std::size_t(44100 * 2 - 600), std::size_t(1470 * 30)}) {
        SCOPED_TRACE(n);
        const auto loop = sine(n, 50, 0.5f);
        const auto fitted = fitToFrames(loop, "test loop");
        EXPECT_EQ(fitted.size() % samplesPerFrame, 0u);
        EXPECT_NEAR(double(fitted.size()), double(n), samplesPerFrame / 2.0 + 1);
        EXPECT_LE(std::abs(fitted.back() - fitted.front()), largestStep(fitted) * 1.05);
        EXPECT_NEAR(coursec::peakDbfs(fitted), coursec::peakDbfs(loop), 0.2);
    }
    EXPECT_THROW(fitToFrames(std::vector<float>(100, 0.f), "tiny"), std::runtime_error);
}

TEST(MainScreenMusic, GainOnlyEverQuietensTheMusic) {
    const auto loud = sine(44100, 440, 0.9f);
    const double gain = musicGain(loud, loud);
    EXPECT_LT(gain, 1);
    std::vector<float> mixed = mixLoops(loud, loud);
    for (float& s : mixed) s = float(s * gain);
    EXPECT_LE(coursec::peakDbfs(mixed), coursec::kSpeechCeilingDbfs - 18);
    EXPECT_LE(coursec::activeRmsDbfs(mixed), coursec::kSpeechActiveRmsDbfs - 18);

    const auto quiet = sine(44100, 440, 0.001f);
    EXPECT_EQ(musicGain(quiet, quiet), 1);
}

}  // namespace
}  // namespace mainscreen_test
