#pragma once
// The background music: two loops played together by the two music clips,
// each clip as many frames long as its loop, so that playing on past its
// last frame starts the loop again where it joins seamlessly.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/Names.h"

namespace coursec::mainscreen {

// How far below the speech the music sits, in peak and in loudness; one
// decibel more than promised leaves room for the encoder's error.
inline constexpr double musicBelowSpeechDb = 18;
inline constexpr double musicHeadroomDb = 1;

struct MusicPart {
    std::string_view clip;   // instance in soundbackground
    std::string_view score;  // file in course/music
    std::string_view sound;  // sound name in the package
};
inline constexpr MusicPart musicParts[2] = {
    {content::names::leafOf(content::names::musicLower), "loop.json", "main.soundown"},
    {content::names::leafOf(content::names::musicUpper), "loop2.json", "main.soundup"},
};

// A score rendered as a loop of whole frames.
std::vector<float> renderLoop(const std::filesystem::path& scoreFile);

// The loop stretched (by a hair) to a whole number of frames. It is
// resampled as one turn of an endless repetition, so the join stays smooth.
std::vector<float> fitToFrames(std::span<const float> loop, std::string_view what);

// The gain that brings the loops, heard together, to the music's place
// below the speech; never more than 1.
double musicGain(std::span<const float> a, std::span<const float> b);

// The two loops as they sound together: sample i of each, wrapping.
std::vector<float> mixLoops(std::span<const float> a, std::span<const float> b);

}  // namespace coursec::mainscreen
