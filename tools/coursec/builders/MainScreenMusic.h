#pragma once
// The background music: two loops of one length, layered. They are mixed
// into one loop when the package is built, so that the course decodes one
// stream instead of two; the two music clips take turns carrying it. Both
// clips are as many frames long as the loop and always play in step (they
// come in together, and focus stops and plays both), the lower one sounding
// the loop's first half and the upper one its second, so that playing on past
// the last frame starts the loop again where it joins seamlessly.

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

// The layers' scores, in course/music.
inline constexpr std::string_view musicLayers[2] = {"loop.json", "loop2.json"};

struct MusicPart {
    std::string_view clip;   // instance in soundbackground
    std::string_view sound;  // sound name in the package
};
// In the order they sound: the first half of the loop, then the second.
inline constexpr MusicPart musicParts[2] = {
    {content::names::leafOf(content::names::musicLower), "main.soundown"},
    {content::names::leafOf(content::names::musicUpper), "main.soundup"},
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

// The frames of a loop of `frames` frames that the music part `part` sounds,
// first and last, counted from 1.
struct PartFrames {
    int first, last;
};
PartFrames partFrames(int part, int frames);

}  // namespace coursec::mainscreen
