#pragma once
// A growable sequence of samples kept in fixed chunks, so that growing it
// never copies what it holds: a recording takes the memory of its samples
// and one part-filled chunk, never twice its size while a buffer doubles.
// Moving one hands its chunks over whole.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace practice {

class SampleChunks {
public:
    // 65,536 samples: about 1.5 s at 44.1 kHz, 256 KB.
    static constexpr std::size_t chunkSamples = std::size_t(1) << 16;

    void append(std::span<const float> samples);
    std::size_t size() const { return size_; }
    float operator[](std::size_t at) const { return chunks_[at / chunkSamples][at % chunkSamples]; }
    // Bytes held, filled or not.
    std::size_t bytesHeld() const { return chunks_.size() * chunkSamples * sizeof(float); }

private:
    std::vector<std::unique_ptr<float[]>> chunks_;
    std::size_t size_ = 0;
};

}  // namespace practice
