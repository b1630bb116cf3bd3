#pragma once
// The one output format of the mixer: 44.1 kHz stereo, 32-bit float,
// interleaved (left, right, left, …).

namespace audio {

inline constexpr int sampleRate = 44100;
inline constexpr int outputChannels = 2;

}  // namespace audio
