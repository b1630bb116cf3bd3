// Laying sentences on a track: every frame follows from the audio lengths.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "tools/coursec/LibraryBuilder.h"
#include "tools/coursec/PackageSounds.h"
#include "tools/coursec/builders/ConversationTracks.h"

namespace coursec::conversation {
namespace {

std::vector<float> tone(std::size_t samples, float value) { return std::vector<float>(samples, value); }

// Lengths around the frame size, so that rounding to frames shows.
class TrackLayoutTest : public ::testing::Test {
protected:
    // One sample, exactly one frame, one sample over, a long part and one sample under a frame.
    // Each part also has its own value, so speech laid at the wrong place shows in the sample
    // comparison.
    std::vector<std::vector<float>> speech{tone(1, 0.1f), tone(samplesPerFrame, 0.2f), tone(samplesPerFrame + 1, 0.3f),
                                           tone(44100 * 3 + 17, 0.4f), tone(samplesPerFrame - 1, 0.5f)};
    // Built afresh from speech on each call, so a test can change speech first and then lay the
    // result. The index doubles as the page number.
    std::vector<TrackPart> parts() const {
        std::vector<TrackPart> out;
        for (std::size_t i = 0; i < speech.size(); ++i) out.push_back({int(i), speech[i]});  // part 0: the opening
        return out;
    }
};

// Walks the stretches in order and carries the expected start frame along, so one wrong cue also
// shows in the part after it.
TEST_F(TrackLayoutTest, EachPartEndsOnTheFirstFrameAfterItsSpeechAndTail) {
    const TrackLayout layout = layTrack("mysound", parts());
    ASSERT_EQ(layout.stretches.size(), speech.size());
    int expectedStart = soundFirstFrame;
    for (std::size_t i = 0; i < speech.size(); ++i) {
        const TrackStretch& s = layout.stretches[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(s.page, int(i));
        EXPECT_EQ(s.startFrame, expectedStart);
        EXPECT_EQ(s.offset, sampleOfFrame(s.startFrame));
        EXPECT_EQ(s.length, std::int64_t(speech[i].size()));
        const std::int64_t silentFrom = s.offset + s.length + tailSamples;
        // The track stops as the cue frame begins: everything before it,
        // speech and tail, is heard; one frame earlier would cut the tail.
        EXPECT_GE(sampleOfFrame(s.cueFrame), silentFrom);
        // Together the two checks pin the cue to the earliest possible frame. If the tail ends
        // just where a frame's samples begin, that frame is the cue; with one sample more it is
        // the next frame.
        EXPECT_LT(sampleOfFrame(s.cueFrame - 1), silentFrom);
        // The cue frame belongs to the part it ends, so the next part starts one frame later.
        expectedStart = s.cueFrame + 1;
    }
    EXPECT_EQ(layout.lastFrame, layout.stretches.back().cueFrame);
}

TEST_F(TrackLayoutTest, SpeechLiesAtItsFramesSampleWithSilenceBetween) {
    const TrackLayout layout = layTrack("mysound", parts());
    // The last frame is held in full: the length equals the sample at which the frame after it
    // would begin.
    ASSERT_EQ(std::int64_t(layout.samples.size()), sampleOfFrame(layout.lastFrame + 1));
    // Starts from silence and copies each speech to its offset. Exact equality then proves that
    // the speech is unscaled and that nothing sounds in the tails and gaps.
    std::vector<float> expected(layout.samples.size(), 0.0f);
    for (std::size_t i = 0; i < speech.size(); ++i)
        std::copy(speech[i].begin(), speech[i].end(), expected.begin() + layout.stretches[i].offset);
    EXPECT_EQ(layout.samples, expected);
}

TEST_F(TrackLayoutTest, TheSymbolLabelsSentencesNotTheOpening) {
    const TrackLayout layout = layTrack("mysound", parts());
    LibraryBuilder library;
    PackageSounds sounds;
    addTrack(library, sounds, layout);
    const clips::Symbol& track = library.get("mysound").symbol();
    EXPECT_EQ(track.frameCount, layout.lastFrame);
    // Five parts give four labels, s1 to s4, because part 0 is the opening.
    ASSERT_EQ(track.labels.size(), speech.size() - 1);
    for (std::size_t i = 1; i < speech.size(); ++i)
        EXPECT_EQ(track.frameOfLabel("s" + std::to_string(i)), layout.stretches[i].startFrame);
    // Cues, unlike labels, include the opening: five in all, in part order, so cue i ends part i.
    const std::vector<int>* cues = track.marked("cue");
    ASSERT_NE(cues, nullptr);
    ASSERT_EQ(cues->size(), speech.size());
    for (std::size_t i = 0; i < speech.size(); ++i) EXPECT_EQ((*cues)[i], layout.stretches[i].cueFrame);
    EXPECT_EQ(track.labelOn(1), nullptr);
    ASSERT_EQ(track.sounds.size(), 1u);
    EXPECT_EQ(track.sounds[0].firstFrame, soundFirstFrame);
    EXPECT_EQ(track.sounds[0].lastFrame, layout.lastFrame);
    // The sound stored under the track's name must be as long as the frames it plays over, the
    // last one included.
    EXPECT_EQ(sounds.samples("mysound"), sampleOfFrame(layout.lastFrame + 1));
}

TEST_F(TrackLayoutTest, APartWithoutSpeechIsNamed) {
    // Emptied before parts() is called, so the layout sees the gap. Index 3 is also sentence 3,
    // since the opening takes index 0.
    speech[3].clear();
    try {
        layTrack("mysound2", parts());
        FAIL() << "a silent sentence was laid";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("mysound2"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("sentence 3"), std::string::npos) << e.what();
    }
    // A track with no parts at all, not even an opening, is refused as well.
    EXPECT_THROW(layTrack("mysound", {}), std::runtime_error);
}

}  // namespace
}  // namespace coursec::conversation
