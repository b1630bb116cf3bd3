/*
 * Writes sounds to Ogg Vorbis files in a scratch folder and reads them back, since the coding is
 * lossy and only a round trip shows what survives. Sample count and alignment must be exact, while
 * the content may differ by a bounded amount of noise. The failure tests check that errors name
 * the path concerned and that a failed write leaves no file.
 */
#include "tools/coursec/audio/OggVorbis.h"

#include "SignalProbe.h"
#include "TestFiles.h"
#include "tools/coursec/audio/Levels.h"
#include "tools/coursec/audio/Tone.h"

#include <gtest/gtest.h>

#include <cmath>

namespace coursec {
namespace {

class OggRoundTrip : public testing::TestWithParam<std::size_t> {};

// Vorbis works in blocks; the lengths either side of block and page sizes
// are where a writer drops or pads samples.
TEST_P(OggRoundTrip, KeepsTheExactSampleCount) {
    test::ScratchFolder folder;
    // One second of tone is 44100 samples. The resize cuts it for the shorter lengths and fills
    // the longest, 132317, with a constant 0.25.
    std::vector<float> samples = makeTone(1.0, 330, 0.5f);
    samples.resize(GetParam(), 0.25f);
    writeOggVorbis(folder / "s.ogg", samples, kSpeechOggQuality);
    EXPECT_EQ(readOggVorbis(folder / "s.ogg").size(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Lengths, OggRoundTrip,
                         testing::Values(1u, 255u, 1024u, 2048u, 4097u, 44100u, 44100u * 3 + 17));

TEST(OggVorbis, DecodedContentIsCloseToTheOriginal) {
    test::ScratchFolder folder;
    std::vector<float> samples = makeTone(2.0, 440, 0.5f);
    const std::vector<float> second = makeTone(2.0, 1250, 0.2f);
    // The amplitudes add up to 0.7 at most, so the mix stays within full scale.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] += second[i];
    writeOggVorbis(folder / "t.ogg", samples, kSpeechOggQuality);
    const std::vector<float> decoded = readOggVorbis(folder / "t.ogg");
    ASSERT_EQ(decoded.size(), samples.size());

    // The difference is sensitive to alignment: a shift of a single sample would leave it only
    // about 21 dB below this mix, short of the 25 dB asked for.
    std::vector<float> difference(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) difference[i] = decoded[i] - samples[i];
    // Aligned sample for sample and the coding noise well below the signal.
    EXPECT_LT(rmsDbfs(difference), rmsDbfs(samples) - 25);
    // The second tone can add zero crossings, so the probe need not read 440 on the mix. Both
    // signals are measured alike and compared with each other.
    EXPECT_NEAR(test::toneFrequency(decoded), test::toneFrequency(samples), 5);
}

TEST(OggVorbis, EmptySoundIsAValidFile) {
    test::ScratchFolder folder;
    writeOggVorbis(folder / "e.ogg", {}, kSpeechOggQuality);
    EXPECT_TRUE(readOggVorbis(folder / "e.ogg").empty());
}

TEST(OggVorbis, WriteFailuresNameTheFileAndLeaveNothingBehind) {
    test::ScratchFolder folder;
    const std::vector<float> tone = makeTone(0.1, 440, 0.5f);
    try {
        writeOggVorbis(folder / "missing" / "x.ogg", tone, kSpeechOggQuality);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("missing/x.ogg: cannot be created"), std::string::npos)
            << error.what();
    }
    // Vorbis quality ends at 1.0, so 1.5 has to be refused.
    EXPECT_THROW(writeOggVorbis(folder / "q.ogg", tone, 1.5f), std::runtime_error);
    // Checked after both failures: neither a partial file nor the "missing" folder may have been
    // created.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(OggVorbis, ReaderRejectsWhatIsNotAPackageSound) {
    test::ScratchFolder folder;
    test::writeFile(folder / "text.ogg", "certainly not an ogg stream, just some text to fail on");
    // A file with the wrong content and a file that does not exist must both give a message that
    // begins with the path.
    for (const auto& path : {folder / "text.ogg", folder / "absent.ogg"}) {
        try {
            readOggVorbis(path);
            FAIL() << "expected an error for " << path;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()).rfind(path.string() + ": ", 0), 0u) << error.what();
        }
    }
}

}  // namespace
}  // namespace coursec
