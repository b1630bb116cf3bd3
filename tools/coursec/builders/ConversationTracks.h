#pragma once
// The four sound tracks: the sentences laid end to end on one buffer per
// track, each with its label where its speech begins and its cue frame a
// short silence after it ends. Every frame follows from the audio lengths.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/coursec/LibraryBuilder.h"
#include "tools/coursec/PackageSounds.h"
#include "tools/coursec/builders/ConversationSpeech.h"

namespace coursec::conversation {

inline constexpr int samplesPerFrame = 1470;  // 44.1 kHz at 30 frames a second
inline constexpr int soundFirstFrame = 2;     // frame 1 is the silent rest frame
// Silence after a sentence before its cue frame stops the track, so the last
// word is never clipped by the stop.
inline constexpr std::int64_t tailSamples = 13230;  // 0.3 s

// What a track speaks, in order; page 0 is the track's opening.
struct TrackPart {
    int page = 0;
    std::span<const float> speech;
};

// One part as laid: its speech starts at the first sample of `startFrame`
// (sample `offset` of the track's sound) and the track stops at `cueFrame`.
struct TrackStretch {
    int page = 0;
    int startFrame = 0, cueFrame = 0;
    std::int64_t offset = 0, length = 0;
};

struct TrackLayout {
    std::string name;
    std::vector<TrackStretch> stretches;
    int lastFrame = 0;           // the last cue frame
    std::vector<float> samples;  // frames soundFirstFrame … lastFrame
};

// The sample of the track's sound that frame `frame` starts at.
constexpr std::int64_t sampleOfFrame(int frame) { return std::int64_t(frame - soundFirstFrame) * samplesPerFrame; }

// Lays `parts` end to end. Throws std::runtime_error naming the track and
// the part when a part has no speech.
TrackLayout layTrack(const std::string& name, std::span<const TrackPart> parts);

// The parts of track `track` (0 … 3): its opening, if it has one, then its
// pages.
std::vector<TrackPart> trackParts(int track, const ConversationSpeech& speech);

// Makes the track's symbol (labels "sN", cue marks, one sound span from
// frame 2 to the last cue frame) and hands its sound to the package.
void addTrack(LibraryBuilder& library, PackageSounds& sounds, TrackLayout layout);

}  // namespace coursec::conversation
