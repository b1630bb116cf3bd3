#pragma once
// What a package may make the course spend. A package is outside input: the
// loader refuses one that goes past any of these before anything is made.
// Each bound stands well above what the built course needs (about 0.6 MB of
// manifest, 7 levels of nesting, 160 live clips, 18,000 frames on the
// longest track, 27 million samples in the longest sound).

#include <cstdint>

namespace content::limits {

// The manifest is read whole into memory.
inline constexpr std::int64_t maxManifestBytes = 8 * 1024 * 1024;
// Each sound file is opened to read its header and total length only.
inline constexpr std::int64_t maxSoundFileBytes = 512 * 1024 * 1024;
// An image of the package (PNG), by file size and by pixels on each side.
inline constexpr std::int64_t maxImageBytes = 64 * 1024 * 1024;
inline constexpr std::uint32_t maxImageSide = 16384;
// Any one text of the manifest: names, labels, texts, path data, fonts.
inline constexpr std::size_t maxTextBytes = 1024 * 1024;
// Frames of one symbol: two hours at 30 frames a second.
inline constexpr int maxFrames = 2 * 60 * 60 * 30;
// Samples of one sound: as long as the longest symbol at 44.1 kHz.
inline constexpr std::int64_t maxSamples = std::int64_t(maxFrames) * 44100 / 30;
// Symbols placed inside one another from the root down; every walk over
// the live tree (ticking, drawing, hit testing) recurses at most this deep.
inline constexpr int maxNesting = 64;
// Clips alive at once in the whole tree, counted from the symbols.
inline constexpr std::int64_t maxLiveClips = 50000;
// Design size in design pixels, each side.
inline constexpr double maxDesignSide = 16384;
// Any coordinate, size or offset in design pixels.
inline constexpr double maxCoordinate = 1e6;
// A placement's scale on each axis; nested scales multiply, so this stays small.
inline constexpr double maxScale = 1000;

}  // namespace content::limits
