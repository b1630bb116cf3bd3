/*
 * Checks readWav on files that wavBytes builds and writeFile puts into a scratch folder. Good
 * files of several depths, channel counts and rates must decode to the same mono tone at 44100 Hz,
 * while broken ones must raise an error with the path and the problem. The byte offsets used here
 * depend on the layout wavBytes writes for plain integer samples: 12 bytes of RIFF head, the fmt
 * chunk from 12 to 35, and the data chunk from 36.
 */
#include "tools/coursec/audio/WavReader.h"

#include "SignalProbe.h"
#include "TestFiles.h"
#include "tools/coursec/audio/Levels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string_view>

namespace coursec {
namespace {

using test::WavLayout;

// A 441 Hz tone at half scale, the same in every channel so that mixing to
// mono keeps its level.
std::vector<float> toneFrames(const WavLayout& layout, double seconds = 0.5) {
    // Counts moments in time, not values: a stereo layout gets two equal values for each frame,
    // and half a second at 22050 Hz is 11025 frames.
    const auto frames = static_cast<std::size_t>(seconds * layout.rate);
    std::vector<float> samples;
    for (std::size_t n = 0; n < frames; ++n) {
        const auto value = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 441.0 * n / layout.rate));
        for (int c = 0; c < layout.channels; ++c) samples.push_back(value);
    }
    return samples;
}

struct FormatCase {
    const char* name;
    WavLayout layout;
};

class WavFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(WavFormats, DecodeToTheSameToneAt44100Mono) {
    test::ScratchFolder folder;
    const WavLayout layout = GetParam().layout;
    const auto path = folder / "take.wav";
    test::writeFile(path, test::wavBytes(layout, toneFrames(layout)));

    const std::vector<float> samples = readWav(path);

    // Resampling may shift the length a little, so up to two samples either side of 22050 are
    // accepted.
    EXPECT_NEAR(static_cast<double>(samples.size()), 0.5 * 44100, 2);
    EXPECT_NEAR(test::toneFrequency(samples), 441.0, 1.0);
    // A half-scale sine has an RMS of 0.354, -9.03 dBFS; a wrong bit depth or
    // sign handling would be off by many dB.
    EXPECT_NEAR(rmsDbfs(std::span(samples).subspan(2000, 18000)), -9.03, 0.2);
}

INSTANTIATE_TEST_SUITE_P(
    AllSupported, WavFormats,
    testing::Values(FormatCase{"int16", {1, 16, 1, 44100}}, FormatCase{"int24", {1, 24, 1, 44100}},
                    FormatCase{"int32", {1, 32, 1, 44100}}, FormatCase{"float32", {3, 32, 1, 44100}},
                    FormatCase{"stereo16", {1, 16, 2, 44100}}, FormatCase{"stereo_float", {3, 32, 2, 48000}},
                    FormatCase{"rate16000", {1, 16, 1, 16000}}, FormatCase{"rate22050", {1, 24, 1, 22050}},
                    FormatCase{"rate96000", {1, 16, 1, 96000}}, FormatCase{"extensible16", {0xFFFE, 16, 1, 32000}}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(WavReader, MixesStereoChannelsToTheirAverage) {
    test::ScratchFolder folder;
    const WavLayout layout{1, 16, 2, 44100};
    std::vector<float> frames;
    // One frame is 0.6 on the left and -0.2 on the right.
    for (int n = 0; n < 4410; ++n) frames.insert(frames.end(), {0.6f, -0.2f});
    test::writeFile(folder / "lr.wav", test::wavBytes(layout, frames));
    const std::vector<float> samples = readWav(folder / "lr.wav");
    ASSERT_EQ(samples.size(), 4410u);
    // The average is 0.2; keeping the left channel alone would give 0.6 and adding without halving
    // 0.4. The tolerance covers 16-bit rounding.
    EXPECT_NEAR(samples[2000], 0.2f, 1e-3f);
}

TEST(WavReader, SkipsUnknownChunksAndOddPadding) {
    test::ScratchFolder folder;
    const WavLayout layout{1, 16, 1, 44100};
    std::string bytes = test::wavBytes(layout, toneFrames(layout, 0.1));
    // A three-byte LIST chunk plus its pad byte, inserted before "fmt ".
    bytes.insert(12, std::string("LIST\x03\x00\x00\x00"
                                 "abc"
                                 "\x00",
                                 12));
    // The size in the RIFF head is not raised by the 12 inserted bytes, so the full count below
    // also needs a reader that goes by the chunks' own sizes.
    test::writeFile(folder / "tagged.wav", bytes);
    // Stepping over three bytes instead of four would look for "fmt " one byte too early and lose
    // the chunks after it.
    EXPECT_EQ(readWav(folder / "tagged.wav").size(), 4410u);
}

struct BadCase {
    const char* name;
    // Held as a std::string because the bytes are built at run time and contain zeros, at which a
    // C string would end.
    std::string bytes;
    const char* problem;
};

// The file with the bytes at `at` overwritten.
std::string patched(std::string bytes, std::size_t at, std::string_view with) {
    // Replaces as many bytes as it is given, so the length and all later offsets stay the same.
    // Callers pass views with an explicit length where zero bytes must be kept.
    bytes.replace(at, with.size(), with);
    return bytes;
}

std::vector<BadCase> badFiles() {
    const WavLayout mono{1, 16, 1, 44100};
    const std::string good = test::wavBytes(mono, toneFrames(mono, 0.1));
    // Offsets 20, 24 and 34 hold the format tag, the sample rate and the bit depth. Cutting at 36
    // keeps the whole fmt chunk and nothing after it, and the truncated file still announces 100
    // bytes more than it has. The six-channel file is well formed, with ten frames, so that only
    // its channel count can be refused.
    return {
        {"NotRiff", "this is plainly not a wave file", "not a RIFF WAVE file"},
        {"Empty", "", "not a RIFF WAVE file"},
        {"Truncated", good.substr(0, good.size() - 100), "truncated"},
        {"NoData", good.substr(0, 36), "no data chunk"},
        {"NoFormat", std::string("RIFF\x0c\x00\x00\x00WAVEdata\x00\x00\x00\x00", 20), "no fmt chunk"},
        {"Adpcm", patched(good, 20, std::string_view("\x02", 1)), "unsupported sample format"},
        {"SixChannels", test::wavBytes({1, 16, 6, 44100}, std::vector<float>(60, 0.1f)), "6 channels"},
        {"ZeroRate", patched(good, 24, std::string_view("\0\0\0\0", 4)), "sample rate 0"},
        {"NoSamples", test::wavBytes(mono, {}), "holds no samples"},
        {"Int12", patched(good, 34, std::string_view("\x0c", 1)), "unsupported sample format"},
    };
}

class BadWavFiles : public testing::TestWithParam<BadCase> {};

TEST_P(BadWavFiles, NameTheFileAndTheProblem) {
    test::ScratchFolder folder;
    const auto path = folder / "broken.wav";
    test::writeFile(path, GetParam().bytes);
    try {
        readWav(path);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(path.string()), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadWavFiles, testing::ValuesIn(badFiles()),
                         [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(WavReader, MissingFileAndFolderAreNamed) {
    test::ScratchFolder folder;
    // The inner handler checks the text and throws again, so that EXPECT_THROW still sees the
    // exception and its type.
    EXPECT_THROW(
        {
            try {
                readWav(folder / "absent.wav");
            } catch (const std::runtime_error& error) {
                EXPECT_NE(std::string(error.what()).find("absent.wav: cannot be opened"), std::string::npos);
                throw;
            }
        },
        std::runtime_error);
    // A folder exists and can even be opened as a stream on Linux, so it may fail at a later step
    // than a missing file.
    EXPECT_THROW(readWav(folder.path()), std::runtime_error);
}

}  // namespace
}  // namespace coursec
