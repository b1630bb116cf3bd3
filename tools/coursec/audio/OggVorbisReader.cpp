/*
 * Decodes an Ogg Vorbis file into memory with libvorbisfile. OpenFile owns the decoder state for
 * one call, so the throws in readOggVorbis release it too. The format is checked before any sample
 * is read, because the read loop copies a single channel and does not resample. Library error
 * codes become text through describeError.
 */
#include "tools/coursec/audio/OggVorbis.h"

#include "tools/coursec/audio/AudioFormat.h"

#include <vorbis/vorbisfile.h>

#include <stdexcept>
#include <string>

namespace coursec {

namespace {

std::string describeError(int code) {
    switch (code) {
        case OV_EREAD: return "cannot be read";
        case OV_ENOTVORBIS: return "is not Ogg Vorbis";
        case OV_EVERSION: return "has an unsupported Vorbis version";
        case OV_EBADHEADER: return "has a broken Vorbis header";
        case OV_EFAULT: return "made the decoder fail";
        case OV_HOLE: return "has a gap in its data";
        case OV_EBADLINK: return "has a broken stream link";
        default: return "cannot be decoded (error " + std::to_string(code) + ")";
    }
}

class OpenFile {
public:
    explicit OpenFile(const std::filesystem::path& path) {
        // When this throws, the destructor does not run, so ov_clear is not called on a file that
        // failed to open.
        if (int error = ov_fopen(path.c_str(), &file_); error != 0)
            throw std::runtime_error(path.string() + ": " +
                                     (error == OV_EREAD ? std::string("cannot be opened") : describeError(error)));
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() { ov_clear(&file_); }
    OggVorbis_File* get() { return &file_; }

private:
    OggVorbis_File file_{};
};

}  // namespace

std::vector<float> readOggVorbis(const std::filesystem::path& path) {
    OpenFile file(path);
    const vorbis_info* info = ov_info(file.get(), -1);
    if (!info || info->channels != 1 || info->rate != kSampleRate)
        throw std::runtime_error(
            path.string() + ": expected 44100 Hz mono, found " +
            (info ? std::to_string(info->rate) + " Hz, " + std::to_string(info->channels) + " channels"
                  : std::string("no stream information")));
    std::vector<float> samples;
    // The total just sizes the allocation; it is negative when unknown, and the loop below decides
    // the real length.
    if (const ogg_int64_t total = ov_pcm_total(file.get(), -1); total > 0)
        samples.reserve(static_cast<std::size_t>(total));
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long count = ov_read_float(file.get(), &pcm, 4096, &section);
        if (count == 0) break;
        // A gap (OV_HOLE) ends the read as well, since skipping it would return fewer samples than
        // were encoded.
        if (count < 0) throw std::runtime_error(path.string() + ": " + describeError(static_cast<int>(count)));
        // The decoder owns the pcm buffers and may reuse them at the next read, so the samples are
        // copied now.
        samples.insert(samples.end(), pcm[0], pcm[0] + count);
    }
    return samples;
}

}  // namespace coursec
