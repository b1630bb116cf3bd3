// The background music as the package holds it: one loop, the mix of two
// layers, carried in two halves by the two music clips in turn; it fills the
// clips' frames exactly, joins without a click, and sits well below the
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
    // The step from the last sample back to the first is left out, so the tests can hold that seam
    // against this value. Fewer than two samples give 0.
    float step = 0;
    for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
    return step;
}

// Dividing by n rather than n - 1 lets a whole number of cycles end one sample before it would
// repeat, so the tone loops without a seam.
std::vector<float> sine(std::size_t n, double cycles, float amplitude) {
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = float(amplitude * std::sin(2 * std::numbers::pi * cycles * double(i) / double(n)));
    return s;
}

// The variable next carries the frame on which the coming part must start. With spans 1 to 400 and
// 401 to 800 it goes 1, 401, 801, and 801 is one past a clip of 800 frames. A gap or an overlap
// breaks the chain.
TEST(MainScreenMusic, TheTwoClipsTakeTurnsCarryingTheLoopAndPlayInStepFromTheirFirstFrame) {
    const auto& lib = *built().library;
    const int frames = symbolAt(lib, std::string(N::music) + "." + std::string(musicParts[0].clip)).frameCount;
    EXPECT_GT(frames, 30 * 10) << "a loop of some length, not a jingle";
    int next = 1;
    for (const auto& part : musicParts) {
        SCOPED_TRACE(std::string(part.clip));
        const auto& clip = symbolAt(lib, std::string(N::music) + "." + std::string(part.clip));
        EXPECT_FALSE(clip.startsStopped) << "the music plays as it comes in";
        EXPECT_EQ(clip.frameCount, frames) << "both clips run in step";
        ASSERT_EQ(clip.sounds.size(), 1u);
        const auto& span = clip.sounds[0];
        EXPECT_EQ(span.firstFrame, next) << "each part takes over where the other ends";
        const auto& sound = lib.sounds[span.sound];
        // Both end frames count, so a span from 1 to 10 needs 14700 samples.
        EXPECT_EQ(sound.sampleCount, std::int64_t(span.lastFrame - span.firstFrame + 1) * std::int64_t(samplesPerFrame));
        next = span.lastFrame + 1;
    }
    EXPECT_EQ(next, frames + 1) << "the parts fill the loop";
}

// The loop as the package holds it: the parts one after the other.
std::vector<float> packagedLoop(std::vector<float> parts[2]) {
    // Decodes the files written by the shared build, fills the caller's two parts and returns them
    // joined. The parts stay separate as well because the seam checks need their ends.
    const auto& screen = built();
    std::vector<float> loop;
    for (int i = 0; i < 2; ++i) {
        parts[i] = coursec::readOggVorbis(screen.packageFolder / "sounds" / (std::string(musicParts[i].sound) + ".ogg"));
        loop.insert(loop.end(), parts[i].begin(), parts[i].end());
    }
    return loop;
}

TEST(MainScreenMusic, TheLoopSitsAtLeast18dBBelowTheSpeechAndJoinsSmoothly) {
    std::vector<float> parts[2];
    const std::vector<float> loop = packagedLoop(parts);
    // The seam checks call front() and back(), which are undefined on an empty vector, so these
    // must stop the test.
    ASSERT_FALSE(parts[0].empty());
    ASSERT_FALSE(parts[1].empty());
    EXPECT_GT(coursec::rmsDbfs(loop), -70) << "the music is heard at all";
    // The music's own steepest step is the measure for a click: a seam no larger than that does
    // not stand out from the material around it.
    const float step = largestStep(loop);
    EXPECT_LE(std::abs(parts[1].front() - parts[0].back()), step) << "no click where the second part takes over";
    EXPECT_LE(std::abs(parts[0].front() - parts[1].back()), step) << "no click where the loop starts again";
    // 18 dB lower is about an eighth of the amplitude. The peak and the active level are each held
    // to it, against the matching speech figure.
    EXPECT_LE(coursec::peakDbfs(loop), coursec::kSpeechCeilingDbfs - 18);
    EXPECT_LE(coursec::activeRmsDbfs(loop), coursec::kSpeechActiveRmsDbfs - 18);
}

// One stream sounds as the two layers did together: the package's loop is
// their mix, within the encoder's error.
TEST(MainScreenMusic, TheLoopIsTheTwoLayersHeardTogether) {
    std::vector<float> parts[2];
    const std::vector<float> loop = packagedLoop(parts);
    std::vector<float> layers[2];
    for (int i = 0; i < 2; ++i)
        layers[i] = renderLoop(built().course.folder / "music" / std::string(musicLayers[i]));
    // The layers are mixed sample by sample, so they must be equally long.
    ASSERT_EQ(layers[0].size(), layers[1].size());
    std::vector<float> mix = mixLoops(layers[0], layers[1]);
    // Rebuilds the expected loop from the course's sources with the builder's own mix and gain, so
    // what is left to differ is the encoding.
    const double gain = musicGain(layers[0], layers[1]);
    for (float& s : mix) s = float(s * gain);
    ASSERT_EQ(loop.size(), mix.size());
    // Sums of squares over the loop: above 30 dB the error holds less than a thousandth of the
    // signal's energy. A shifted, swapped or missing layer would fall far short of that.
    double signal = 0, error = 0;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        signal += double(mix[i]) * mix[i];
        error += (double(loop[i]) - mix[i]) * (double(loop[i]) - mix[i]);
    }
    // As close as the two layers encoded apart came to their mix.
    EXPECT_GT(10 * std::log10(signal / error), 30);
}

TEST(MainScreenMusic, ALoopOfPartFramesIsStretchedIntoWholeFramesWithoutASeam) {
    // In frames of 1470 samples, 44600 is about 30.3 and goes to 30, 87600 is about 59.6 and goes
    // to 60, and 44100 is exactly 30 already.
    for (std::size_t n : {std::size_t(44100 + 500), std::size_t(44100 * 2 - 600), std::size_t(1470 * 30)}) {
        SCOPED_TRACE(n);
        // Fifty whole cycles make the source seamless, so a seam found afterwards comes from the
        // fitting.
        const auto loop = sine(n, 50, 0.5f);
        const auto fitted = fitToFrames(loop, "test loop");
        EXPECT_EQ(fitted.size() % samplesPerFrame, 0u);
        // Rounding to the nearest frame moves the length by at most half a frame, 735 samples; the
        // extra one allows for rounding.
        EXPECT_NEAR(double(fitted.size()), double(n), samplesPerFrame / 2.0 + 1);
        EXPECT_LE(std::abs(fitted.back() - fitted.front()), largestStep(fitted) * 1.05);
        EXPECT_NEAR(coursec::peakDbfs(fitted), coursec::peakDbfs(loop), 0.2);
    }
    // 100 samples are less than half a frame and would round to no frames at all, so they are
    // refused.
    EXPECT_THROW(fitToFrames(std::vector<float>(100, 0.f), "tiny"), std::runtime_error);
}

// Tries both sides of the limit: a loud pair must be brought under the two ceilings, and a very
// quiet pair must be left as it is.
TEST(MainScreenMusic, GainOnlyEverQuietensTheMusic) {
    const auto loud = sine(44100, 440, 0.9f);
    const double gain = musicGain(loud, loud);
    EXPECT_LT(gain, 1);
    std::vector<float> mixed = mixLoops(loud, loud);
    // The gain is worked out from the separate layers but applied to their mix, so the limits are
    // checked on what is heard.
    for (float& s : mixed) s = float(s * gain);
    EXPECT_LE(coursec::peakDbfs(mixed), coursec::kSpeechCeilingDbfs - 18);
    EXPECT_LE(coursec::activeRmsDbfs(mixed), coursec::kSpeechActiveRmsDbfs - 18);

    const auto quiet = sine(44100, 440, 0.001f);
    // Exactly 1, not merely close: music already under the limits is not raised towards them.
    EXPECT_EQ(musicGain(quiet, quiet), 1);
}

}  // namespace
}  // namespace mainscreen_test
