#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace coursec::test {

// A folder of its own for one test, removed afterwards; tests run in
// parallel processes under ctest.
class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

struct WavLayout {
    std::uint16_t formatTag = 1;  // 1 integer, 3 float, 0xFFFE extensible
    std::uint16_t bits = 16;
    std::uint16_t channels = 1;
    std::uint32_t rate = 44100;
};

// A WAV file's bytes; `frames` holds one value per sample, channels
// interleaved, from -1 to 1.
std::string wavBytes(const WavLayout& layout, std::span<const float> frames);

void writeFile(const std::filesystem::path& path, const std::string& bytes);

// Where the course's authored files are.
std::filesystem::path courseFile(const std::string& relative);

}  // namespace coursec::test
