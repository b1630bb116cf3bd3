/*
 * Opens a sound file through vorbisfile, accepts it only at the mixer's sampleRate, and then hands
 * out its samples as mono floats. open() makes those checks before it returns a stream, so seek()
 * and read() use file_ without testing it. Each failure comes back as a return value plus a phrase
 * in `error`, which has no subject because the caller puts the sound's name in front.
 */
#include "platform/audio/VorbisStream.h"

#include <cerrno>
#include <cstring>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "platform/audio/AudioFormat.h"

namespace audio {

namespace {

std::string describe(int code) {
    switch (code) {
        case OV_EREAD: return "cannot be read";
        case OV_ENOTVORBIS: return "is not Ogg Vorbis";
        case OV_EVERSION: return "has an unsupported Vorbis version";
        case OV_EBADHEADER: return "has a damaged Vorbis header";
        case OV_EFAULT: return "upsets the decoder (internal fault)";
        case OV_ENOSEEK: return "cannot be seeked";
        case OV_EINVAL: return "was asked for a position outside the sound";
        case OV_EBADLINK: return "has a damaged link";
        case OV_HOLE: return "has a gap in its data";
        default: return "cannot be decoded (error " + std::to_string(code) + ")";
    }
}

}  // namespace

std::unique_ptr<VorbisStream> VorbisStream::open(const std::string& path, std::string& error) {
    auto file = std::make_unique<OggVorbis_File>();
    // Cleared first, so that the message below cannot quote an error left by an earlier call.
    errno = 0;
    if (int rc = ov_fopen(path.c_str(), file.get()); rc != 0) {
        // -1 is ov_fopen's own word for "the file would not open"; errno says why.
        error = rc == -1 ? std::string("cannot be opened: ") + std::strerror(errno) : describe(rc);
        return nullptr;
    }
    std::unique_ptr<VorbisStream> stream(new VorbisStream);
    // From here the stream owns the open file, and the early returns below close it through the
    // destructor.
    stream->file_ = file.release();
    const vorbis_info* info = ov_info(stream->file_, -1);
    if (!info || info->rate != sampleRate) {
        error =
            "is " + std::to_string(info ? info->rate : 0) + " Hz; sounds must be " + std::to_string(sampleRate) + " Hz";
        return nullptr;
    }
    // vorbisfile gives a negative total for a file it cannot seek, so such a file is turned away
    // here.
    const ogg_int64_t total = ov_pcm_total(stream->file_, -1);
    if (total < 0) {
        error = describe(int(total));
        return nullptr;
    }
    stream->length_ = total;
    return stream;
}

VorbisStream::~VorbisStream() {
    if (file_) {
        // ov_clear closes the file and frees the decoder's state, but not the struct itself, which
        // open() allocated.
        ov_clear(file_);
        delete file_;
    }
}

bool VorbisStream::seek(std::int64_t sample, std::string& error) {
    if (int rc = ov_pcm_seek(file_, sample); rc != 0) {
        error = describe(rc) + " (seek to sample " + std::to_string(sample) + ")";
        return false;
    }
    return true;
}

// May return fewer samples than asked for before the end, so a caller that wants more has to call
// again.
long VorbisStream::read(float* out, long maxSamples, std::string& error) {
    for (;;) {
        float** pcm = nullptr;
        int link = 0;
        const long got = ov_read_float(file_, &pcm, int(maxSamples), &link);
        if (got == OV_HOLE) continue;  // a lost page: the decoder resynchronises
        if (got < 0) {
            error = describe(int(got)) + " near sample " + std::to_string(ov_pcm_tell(file_));
            return -1;
        }
        const vorbis_info* info = ov_info(file_, link);
        const int channels = info ? info->channels : 1;
        if (channels == 1) {
            for (long i = 0; i < got; ++i) out[i] = pcm[0][i];
        } else {
            // The channels are averaged, not summed, to stay within range: 1.0 on both sides of a
            // stereo file gives 2.0 * 0.5 = 1.0.
            const float scale = 1.0f / float(channels);
            for (long i = 0; i < got; ++i) {
                float sum = 0;
                for (int c = 0; c < channels; ++c) sum += pcm[c][i];
                out[i] = sum * scale;
            }
        }
        return got;
    }
}

}  // namespace audio
