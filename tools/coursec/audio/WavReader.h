#pragma once

#include <filesystem>
#include <vector>

namespace coursec {

// Reads a recorded sentence: a RIFF WAVE file of 8/16/24/32-bit integer or
// 32/64-bit float samples, mono or stereo (mixed to mono), at any rate
// (resampled to 44.1 kHz). Throws std::runtime_error naming the file and
// what is wrong with it.
std::vector<float> readWav(const std::filesystem::path& path);

}  // namespace coursec
