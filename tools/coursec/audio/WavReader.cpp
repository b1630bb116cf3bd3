/*
 * Turns the bytes of a WAV file into mono float samples and hands them to the resampler. readWav()
 * runs the steps in a fixed order: readWhole() loads the file into one string, findChunks() walks
 * its RIFF chunks and keeps the format and a view of the sample bytes, checkFormat() rejects what
 * cannot be decoded, and decodeMono() averages the channels. The decoder makes no checks of its
 * own and relies on checkFormat() having passed. Problems found along the way are thrown as
 * BadWav, whose message names the path.
 */
#include "tools/coursec/audio/WavReader.h"

#include "tools/coursec/audio/AudioFormat.h"
#include "tools/coursec/audio/Resample.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace coursec {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Writers that stream a file before knowing its length leave these sizes.
constexpr std::uint32_t kUnknownSizes[] = {0, 0xFFFFFFFF};

class BadWav : public std::runtime_error {
public:
    BadWav(const std::filesystem::path& path, const std::string& problem)
        : std::runtime_error("recording " + path.string() + ": " + problem) {}
};

// Takes the highest byte first, so the result does not depend on the machine's byte order: 44 AC
// 00 00 gives 0xAC44, which is 44100. `count` may be at most 4, the width of the result.
std::uint32_t readLe(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

struct Format {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

// `data` points into the buffer given to findChunks() and owns nothing, so that buffer must
// outlive this.
struct Chunks {
    std::optional<Format> format;
    std::string_view data;
};

Format parseFormat(std::string_view chunk, const std::filesystem::path& path) {
    if (chunk.size() < 16) throw BadWav(path, "the fmt chunk is too short");
    const auto* b = reinterpret_cast<const unsigned char*>(chunk.data());
    Format format;
    format.tag = static_cast<std::uint16_t>(readLe(b, 2));
    format.channels = static_cast<std::uint16_t>(readLe(b + 2, 2));
    format.rate = readLe(b + 4, 4);
    format.blockAlign = static_cast<std::uint16_t>(readLe(b + 12, 2));
    format.bits = static_cast<std::uint16_t>(readLe(b + 14, 2));
    if (format.tag == kFormatExtensible) {
        // The real format is the first two bytes of the sub-format GUID.
        if (chunk.size() < 26) throw BadWav(path, "the extensible fmt chunk is too short");
        format.tag = static_cast<std::uint16_t>(readLe(b + 24, 2));
    }
    return format;
}

Chunks findChunks(std::string_view file, const std::filesystem::path& path) {
    if (file.size() < 12 || file.substr(0, 4) != "RIFF" || file.substr(8, 4) != "WAVE")
        throw BadWav(path, "not a RIFF WAVE file");
    Chunks chunks;
    std::size_t at = 12;
    // A chunk needs its whole 8-byte header, which also keeps the subtraction for `available` from
    // wrapping. Fewer than 8 bytes left at the end are ignored.
    while (at + 8 <= file.size()) {
        const std::string_view id = file.substr(at, 4);
        std::uint32_t size = readLe(reinterpret_cast<const unsigned char*>(file.data() + at + 4), 4);
        const std::size_t available = file.size() - at - 8;
        if (size > available) {
            const bool streamed = id == "data" && (size == kUnknownSizes[0] || size == kUnknownSizes[1]);
            if (!streamed)
                throw BadWav(path, "the " + std::string(id) + " chunk is truncated: it says " + std::to_string(size) +
                                       " bytes but only " + std::to_string(available) + " follow");
            // Takes the rest of the file: a size of 0xFFFFFFFF with 5000 bytes left becomes 5000.
            // The cast loses nothing, since `available` is below a 32-bit value here.
            size = static_cast<std::uint32_t>(available);
        }
        const std::string_view body = file.substr(at + 8, size);
        // The two chunks may come in either order, other ids are skipped, and a repeated chunk
        // replaces the earlier one.
        if (id == "fmt ") chunks.format = parseFormat(body, path);
        if (id == "data") chunks.data = body;
        // A 5-byte body advances by 8 + 5 + 1 = 14. If the last padding byte is missing, `at`
        // lands past the end and the loop stops.
        at += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!chunks.format) throw BadWav(path, "has no fmt chunk");
    // An empty data chunk still has a non-null pointer into the file, so this catches only a chunk
    // that never appeared; readWav() reports the empty one.
    if (chunks.data.data() == nullptr) throw BadWav(path, "has no data chunk");
    return chunks;
}

void checkFormat(const Format& format, const std::filesystem::path& path) {
    const bool integer =
        format.tag == kFormatPcm && (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
    const bool floating = format.tag == kFormatFloat && (format.bits == 32 || format.bits == 64);
    if (!integer && !floating)
        throw BadWav(path, "unsupported sample format (format tag " + std::to_string(format.tag) + ", " +
                               std::to_string(format.bits) + " bits); use 16, 24 or 32-bit integer or 32-bit float");
    if (format.channels != 1 && format.channels != 2)
        throw BadWav(path, "has " + std::to_string(format.channels) + " channels; only mono or stereo is supported");
    if (format.rate < 1000 || format.rate > 384000)
        throw BadWav(path, "sample rate " + std::to_string(format.rate) + " Hz is not usable");
    // 16-bit stereo must give 2 * (16 / 8) = 4. Passing this makes blockAlign non-zero for the
    // division in decodeMono() and keeps each sample inside its frame; samples padded to wider
    // slots are refused.
    if (format.blockAlign != format.channels * (format.bits / 8))
        throw BadWav(path, "block size " + std::to_string(format.blockAlign) + " does not match " +
                               std::to_string(format.channels) + " channels of " + std::to_string(format.bits) +
                               " bits");
}

float decodeSample(const unsigned char* b, const Format& format) {
    if (format.tag == kFormatFloat) {
        if (format.bits == 32) {
            const std::uint32_t bits = readLe(b, 4);
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        const std::uint64_t bits = readLe(b, 4) | (static_cast<std::uint64_t>(readLe(b + 4, 4)) << 32);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return static_cast<float>(value);
    }
    // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 gives 127/128.
    if (format.bits == 8) return (static_cast<int>(b[0]) - 128) / 128.0f;
    const int bytes = format.bits / 8;
    // Move the sample to the top of 32 bits so the sign comes out right.
    const auto value = static_cast<std::int32_t>(readLe(b, bytes) << (32 - format.bits));
    // For 16 bits, the bytes 00 C0 become 0xC0000000, which is -1073741824 and gives -0.5. The
    // shift is what lets the wider integer formats share one divisor.
    return static_cast<float>(value / 2147483648.0);
}

std::vector<float> decodeMono(std::string_view data, const Format& format) {
    // Rounds down, so the bytes of an incomplete last frame are dropped: 10 bytes in frames of 4
    // give 2 frames.
    const std::size_t frames = data.size() / format.blockAlign;
    const std::size_t sampleBytes = format.bits / 8u;
    std::vector<float> mono(frames);
    const auto* b = reinterpret_cast<const unsigned char*>(data.data());
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (std::size_t c = 0; c < format.channels; ++c)
            sum += decodeSample(b + f * format.blockAlign + c * sampleBytes, format);
        // The mean, unlike the sum, keeps two full-scale channels within -1 to 1.
        mono[f] = sum / static_cast<float>(format.channels);
    }
    return mono;
}

std::string readWhole(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) throw BadWav(path, "is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BadWav(path, std::string("cannot be opened: ") + std::strerror(errno));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw BadWav(path, "cannot be read");
    return bytes;
}

}  // namespace

std::vector<float> readWav(const std::filesystem::path& path) {
    const std::string file = readWhole(path);
    const Chunks chunks = findChunks(file, path);
    checkFormat(*chunks.format, path);
    std::vector<float> mono = decodeMono(chunks.data, *chunks.format);
    if (mono.empty()) throw BadWav(path, "holds no samples");
    return resample(mono, chunks.format->rate, kSampleRate, "recording " + path.string());
}

}  // namespace coursec
