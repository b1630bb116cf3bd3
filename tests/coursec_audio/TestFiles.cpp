/*
 * Gives tests temporary folders of their own and builds WAV files in memory, so that a test can
 * describe a take by its layout and sample values. wavBytes first encodes the samples, then
 * composes the format block, and wraps both in RIFF headers last, because the sizes there are
 * taken from the finished blocks. writeFile then puts such bytes on disk, for instance inside a
 * ScratchFolder.
 */
#include "TestFiles.h"

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace coursec::test {

namespace {

void putLe(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void putSample(std::string& out, const WavLayout& layout, float value) {
    const bool floating = layout.formatTag == 3;
    if (floating) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        putLe(out, bits, 4);
        return;
    }
    // Full scale is the largest positive integer, 32767 for 16 bits, so -1 is written as -32767
    // and not as -32768.
    const double scale = std::ldexp(1.0, layout.bits - 1) - 1;
    const auto integer = static_cast<std::int64_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * scale));
    // The cast keeps the two's complement bits and putLe takes just the low bytes: an integer of
    // -1 at 24 bits becomes FF FF FF.
    putLe(out, static_cast<std::uint64_t>(integer), layout.bits / 8);
}

}  // namespace

ScratchFolder::ScratchFolder() {
    // The process id keeps parallel test processes apart, the counter the folders within one
    // process.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("coursec_audio_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    // The overload with an error code does not throw on a failed removal, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string wavBytes(const WavLayout& layout, std::span<const float> frames) {
    std::string data;
    for (float value : frames) putSample(data, layout, value);
    const bool extensible = layout.formatTag == 0xFFFE;
    std::string format;
    putLe(format, layout.formatTag, 2);
    putLe(format, layout.channels, 2);
    putLe(format, layout.rate, 4);
    putLe(format, static_cast<std::uint64_t>(layout.rate) * layout.channels * layout.bits / 8, 4);
    putLe(format, layout.channels * layout.bits / 8u, 2);
    putLe(format, layout.bits, 2);
    if (extensible) {
        putLe(format, 22, 2);           // extension size
        putLe(format, layout.bits, 2);  // valid bits
        putLe(format, 0, 4);            // channel mask
        putLe(format, 1, 2);            // integer sub-format, rest of the GUID
        format += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    std::string file = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: a 16-byte format block and 8820 bytes of
    // data give 8856.
    putLe(file, 4 + 8 + format.size() + 8 + data.size(), 4);
    file += "WAVEfmt ";
    putLe(file, format.size(), 4);
    file += format;
    file += "data";
    putLe(file, data.size(), 4);
    file += data;
    return file;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write test file " + path.string());
}

std::filesystem::path courseFile(const std::string& relative) {
    return std::filesystem::path(COURSE_SOURCE_DIR) / "course" / relative;
}

}  // namespace coursec::test
