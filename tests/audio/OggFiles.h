#pragma once
// Test sounds made on the spot: signals, their Ogg Vorbis files, and the
// files decoded the way vorbisfile gives them back, which is what the mixer
// must reproduce (Vorbis is lossy, so the original signal is no reference).

#include <cstddef>
#include <filesystem>
#include <vector>

namespace audiotest {

// A sweep from `fromHz` to `toHz`: no two stretches look alike, so a voice
// that is off by even one sample cannot pass for the right one.
std::vector<float> sweep(std::size_t samples, float amplitude, double fromHz, double toHz);

// Writes mono Ogg Vorbis.
void writeOgg(const std::filesystem::path& path, const std::vector<float>& samples, long rate = 44100);

// The whole file decoded from its start.
std::vector<float> decodeOgg(const std::filesystem::path& path);

// A fresh folder for this test program's files, removed at exit.
std::filesystem::path scratchFolder();

}  // namespace audiotest
