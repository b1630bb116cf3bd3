#pragma once
// One Ogg Vorbis file opened for streaming: sample-exact seeks and reads of
// mono 44.1 kHz float samples. Files with more channels are mixed down, so a
// stray stereo recording still plays rather than failing.

#include <cstdint>
#include <memory>
#include <string>

struct OggVorbis_File;

namespace audio {

class VorbisStream {
public:
    // Null when the file cannot be played; `error` then says why.
    static std::unique_ptr<VorbisStream> open(const std::string& path, std::string& error);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    // Mono samples in the file.
    std::int64_t length() const { return length_; }
    // The next read starts exactly at `sample`.
    bool seek(std::int64_t sample, std::string& error);
    // Up to `maxSamples` samples into `out`: 0 at the end, -1 on damage in
    // the file (`error` says where).
    long read(float* out, long maxSamples, std::string& error);

private:
    VorbisStream() = default;
    OggVorbis_File* file_ = nullptr;
    std::int64_t length_ = 0;
};

}  // namespace audio
