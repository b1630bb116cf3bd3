/*
 * Encodes mono samples to Ogg Vorbis and puts the result in place with a rename. Encoder passes
 * the samples through libvorbis and libogg in stages: chunks become blocks, blocks become packets,
 * packets fill pages, and pages go to the file. Its constructor writes the headers, so encode must
 * come next and finish last. Failures are thrown as exceptions, and writeOggVorbis removes its
 * temporary file before passing them on.
 */
#include "tools/coursec/audio/OggVorbis.h"

#include "tools/coursec/audio/AudioFormat.h"

#include <vorbis/vorbisenc.h>

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace coursec {

namespace {

// A fixed stream serial keeps builds byte-for-byte reproducible; each file
// holds a single stream, so serials never need to differ.
constexpr int kStreamSerial = 0x436f7572;
constexpr std::size_t kChunk = 4096;

class Encoder {
public:
    Encoder(std::FILE* file, const std::filesystem::path& path, float quality) : file_(file), path_(path) {
        vorbis_info_init(&info_);
        if (vorbis_encode_init_vbr(&info_, 1, kSampleRate, quality) != 0) {
            // The destructor does not run for a constructor that throws, so info_ is cleared by
            // hand.
            vorbis_info_clear(&info_);
            throw std::runtime_error(path.string() + ": the Vorbis encoder refused quality " + std::to_string(quality));
        }
        vorbis_comment_init(&comment_);
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        ogg_stream_init(&stream_, kStreamSerial);
        writeHeaders();
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
    // Tears down in reverse order of setup: dsp_ points to info_, so info_ has to go last.
    ~Encoder() {
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }

    void encode(std::span<const float> samples) {
        // 10000 samples go in as 4096, 4096 and 1808. The count is never 0 here, which matters
        // because libvorbis takes 0 as the end of the stream.
        for (std::size_t at = 0; at < samples.size(); at += kChunk) {
            const std::size_t count = std::min(kChunk, samples.size() - at);
            float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(count));
            std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), count, buffer[0]);
            vorbis_analysis_wrote(&dsp_, static_cast<int>(count));
            drain();
        }
    }

    void finish() {
        // A count of 0 marks the end of the sound, letting the encoder release the samples it
        // still holds and flag the last packet. Nothing may be encoded after this.
        vorbis_analysis_wrote(&dsp_, 0);
        drain();
        // drain writes pages as they fill up; flushing forces out the last, partly filled one.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page)) writePage(page);
    }

private:
    void writeHeaders() {
        ogg_packet identification, comments, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &identification);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        // Audio must start on a fresh page for decoders that seek.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page)) writePage(page);
    }

    void drain() {
        ogg_packet packet;
        ogg_page page;
        // The encoder holds samples back until it has enough for a block, so one chunk may yield
        // no block or several.
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            while (vorbis_bitrate_flushpacket(&dsp_, &packet)) {
                ogg_stream_packetin(&stream_, &packet);
                while (ogg_stream_pageout(&stream_, &page)) writePage(page);
            }
        }
    }

    void writePage(const ogg_page& page) {
        if (std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file_) !=
                static_cast<std::size_t>(page.header_len) ||
            std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file_) !=
                static_cast<std::size_t>(page.body_len))
            throw std::runtime_error(path_.string() + ": cannot be written: " + std::strerror(errno));
    }

    std::FILE* file_;
    // A reference, not a copy: the caller's path must outlive the encoder. file_ is borrowed too
    // and is not closed here.
    const std::filesystem::path& path_;
    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

void writeOggVorbis(const std::filesystem::path& path, std::span<const float> samples, float quality) {
    // The negated form also rejects NaN, for which both comparisons are false.
    if (!(quality >= -0.1f && quality <= 1.0f))
        throw std::runtime_error(path.string() + ": Vorbis quality " + std::to_string(quality) +
                                 " is outside -0.1 to 1.0");
    // Process 1234 writes a.ogg as a.ogg.part1234, so parallel processes do not share a temporary
    // file. It lies in the target's folder, which keeps the rename within one file system.
    const std::filesystem::path partial = path.string() + ".part" + std::to_string(::getpid());
    try {
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(partial.c_str(), "wb"));
        if (!file) throw std::runtime_error(path.string() + ": cannot be created: " + std::strerror(errno));
        Encoder encoder(file.get(), path, quality);
        encoder.encode(samples);
        encoder.finish();
        // Buffered data may not reach the disk until the close, so its result is checked before
        // the rename. release() keeps the unique_ptr from closing the file a second time.
        if (std::fclose(file.release()) != 0)
            throw std::runtime_error(path.string() + ": cannot be written: " + std::strerror(errno));
        std::filesystem::rename(partial, path);
    } catch (...) {
        // By now unwinding has closed the file. The error code overload does not throw when
        // removal fails, so the original exception is the one that reaches the caller.
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw;
    }
}

}  // namespace coursec
