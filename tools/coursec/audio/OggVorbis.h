#pragma once

#include <filesystem>
#include <span>
#include <vector>

namespace coursec {

// Encoder quality for speech: low enough to keep the package small, high
// enough that consonants stay crisp (at 0.0 the recogniser of the
// intelligibility benchmark already misses half a point more words).
inline constexpr float kSpeechOggQuality = 0.3f;

// Writes 44.1 kHz mono samples as an Ogg Vorbis file with VBR `quality`
// (-0.1 to 1.0). The file appears complete or not at all, so an interrupted
// build never leaves a truncated sound behind. Throws std::runtime_error
// naming the file on failure.
void writeOggVorbis(const std::filesystem::path& path, std::span<const float> samples, float quality);

// Decodes a sound of the package: every sample, exactly as many as were
// encoded. Throws std::runtime_error naming the file when it is not a
// 44.1 kHz mono Ogg Vorbis file.
std::vector<float> readOggVorbis(const std::filesystem::path& path);

}  // namespace coursec
