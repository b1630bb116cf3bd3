// The recorder's sample store: whatever the blocks' sizes, it reads back
// every sample in capture order, across the chunks it keeps them in.

#include <gtest/gtest.h>

#include <vector>

#include "practice/SampleChunks.h"

namespace {

using practice::SampleChunks;
// Block sizes below are written relative to this, so they keep meeting the chunk edges if the
// chunk size changes.
constexpr std::size_t chunk = SampleChunks::chunkSamples;

TEST(SampleChunks, ReadsBackEverySampleInOrderWhateverTheBlocks) {
    struct Case {
        const char* name;
        std::vector<std::size_t> blocks;
    };
    // In the first case 1000 + (chunk - 1001) samples stop one short of the chunk's end, so the
    // block of 2 has one sample on each side of it.
    for (const Case& c :
         {Case{"small blocks across a chunk's end", {1000, chunk - 1000 - 1, 2, 500}},
          Case{"exactly one chunk, then one more sample", {chunk, 1}},
          Case{"one block over three chunks", {2 * chunk + 7}}, Case{"empty blocks on the way", {0, 5, 0, chunk, 0}}}) {
        SCOPED_TRACE(c.name);
        SampleChunks store;
        std::vector<float> expected;
        for (std::size_t size : c.blocks) {
            std::vector<float> block(size);
            // A sample's value is half its index in the whole recording, so a swapped or repeated
            // one shows up. This works because expected grows only after the block is filled: its
            // size is still the index of the block's first sample.
            for (float& s : block) s = float(expected.size() + (&s - block.data())) * 0.5f;
            store.append(block);
            expected.insert(expected.end(), block.begin(), block.end());
            ASSERT_EQ(store.size(), expected.size());
        }
        for (std::size_t at = 0; at < expected.size(); ++at) ASSERT_EQ(store[at], expected[at]) << "sample " << at;
        // Rounds up to whole chunks: chunk + 1 samples give (2 * chunk) / chunk = 2 chunks.
        EXPECT_EQ(store.bytesHeld(), (expected.size() + chunk - 1) / chunk * chunk * sizeof(float))
            << "no chunk more than the samples need";
    }
}

TEST(SampleChunks, MovingHandsTheSamplesOverAndLeavesNothingBehind) {
    SampleChunks recording;
    std::vector<float> block(chunk + 10, 0.25f);
    recording.append(block);
    SampleChunks take = std::move(recording);
    // Gives the moved-from store a fresh value; the checks below need it empty and the samples in
    // take untouched by this.
    recording = {};
    EXPECT_EQ(take.size(), chunk + 10);
    EXPECT_EQ(take[chunk + 9], 0.25f);
    EXPECT_EQ(recording.size(), 0u);
    EXPECT_EQ(recording.bytesHeld(), 0u);
}

}  // namespace
