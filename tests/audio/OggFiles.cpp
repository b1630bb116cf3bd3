/*
 * Makes test signals, encodes them as mono Ogg Vorbis through libvorbis and libogg, and reads them
 * back through vorbisfile. A signal runs from sweep through writeOgg to a file, and decodeOgg
 * turns that file into the floats the tests compare against. File failures on opening are thrown
 * as std::runtime_error, so a test stops there instead of comparing empty data.
 */
#include "tests/audio/OggFiles.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <string>

#include <unistd.h>
#include <vorbis/vorbisenc.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace audiotest {

std::vector<float> sweep(std::size_t samples, float amplitude, double fromHz, double toHz) {
    std::vector<float> out(samples);
    double phase = 0;
    for (std::size_t i = 0; i < samples; ++i) {
        // The phase is summed step by step because hz changes with each sample: sin(2π·hz·t) for
        // 200 to 3000 Hz would end near 5800 Hz.
        const double hz = fromHz + (toHz - fromHz) * double(i) / double(samples);
        phase += 2 * std::numbers::pi * hz / 44100.0;
        out[i] = amplitude * float(std::sin(phase));
    }
    return out;
}

namespace {

// Without flush, libogg hands out a page only once enough data has gathered; with it, whatever is
// left comes out, however short. A page points into the stream's own memory, so it is written
// before the next call.
void writePages(ogg_stream_state& stream, std::FILE* file, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        std::fwrite(page.header, 1, std::size_t(page.header_len), file);
        std::fwrite(page.body, 1, std::size_t(page.body_len), file);
    }
}

}  // namespace

void writeOgg(const std::filesystem::path& path, const std::vector<float>& samples, long rate) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path.string());
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.4f) != 0) throw std::runtime_error("vorbis encoder refused setup");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Vorbis audio must begin on a fresh page, so the headers are flushed first.
    writePages(stream, file, true);

    constexpr std::size_t chunk = 4096;
    // 10000 samples go in as 4096, 4096 and 1808, then a pass with n = 0 ends the stream; empty
    // input has only that last pass.
    for (std::size_t at = 0;; at += chunk) {
        const std::size_t n = at < samples.size() ? std::min(chunk, samples.size() - at) : 0;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (std::size_t i = 0; i < n; ++i) buffer[0][i] = samples[at + i];
        }
        vorbis_analysis_wrote(&dsp, int(n));  // 0 marks the end
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                writePages(stream, file, false);
            }
        }
        if (n == 0) break;
    }
    writePages(stream, file, true);
    // The info goes last, since the dsp state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    std::fclose(file);
}

std::vector<float> decodeOgg(const std::filesystem::path& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) throw std::runtime_error("cannot decode " + path.string());
    std::vector<float> out;
    for (;;) {
        float** pcm = nullptr;
        int link = 0;
        const long got = ov_read_float(&file, &pcm, 4096, &link);
        // A hole is a gap in the data that decoding can get past; 0 is the end, and other negative
        // results end the loop too.
        if (got == OV_HOLE) continue;
        if (got <= 0) break;
        out.insert(out.end(), pcm[0], pcm[0] + got);
    }
    ov_clear(&file);
    return out;
}

std::filesystem::path scratchFolder() {
    // Kept for the life of the program: the exit handler still needs it.
    static const std::filesystem::path* folder = [] {
        auto* dir = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                              ("course-audio-test-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*dir);
        std::atexit([] {
            // With an error code, a failed removal does not throw out of the exit handler, which
            // would terminate the program.
            std::error_code ignored;
            std::filesystem::remove_all(*folder, ignored);
        });
        return dir;
    }();
    return *folder;
}

}  // namespace audiotest
