/*
 * Fills the last chunk before allocating another, splitting a block that crosses the boundary.
 */
#include "practice/SampleChunks.h"

#include <algorithm>

namespace practice {

void SampleChunks::append(std::span<const float> samples) {
    while (!samples.empty()) {
        const std::size_t offset = size_ % chunkSamples;
        // At 65,536 samples offset is 0 and index 1 equals the chunk count, so a second chunk is
        // needed.
        if (offset == 0 && size_ / chunkSamples == chunks_.size())
            chunks_.push_back(std::make_unique_for_overwrite<float[]>(chunkSamples));
        const std::size_t n = std::min(samples.size(), chunkSamples - offset);
        std::copy_n(samples.begin(), n, chunks_[size_ / chunkSamples].get() + offset);
        size_ += n;
        samples = samples.subspan(n);
    }
}

}  // namespace practice
