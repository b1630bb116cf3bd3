#pragma once

#include <string_view>

namespace coursec {

// What this library knows about one of flite's voices beyond its name.
struct BaseVoice {
  std::string_view name;
  // Median pitch of the voice as flite renders it, in Hz.
  double ownPitch;
  // False for voices whose pitch contour comes from a model that ignores
  // flite's pitch target; their pitch is moved by playing them faster or
  // slower (which also moves the formants, like a smaller or larger speaker).
  bool followsPitchTarget;
};

// Null when the name is not one of the base voices.
const BaseVoice* findBaseVoice(std::string_view name);

// How far a voice that ignores the pitch target may be shifted, as a ratio
// of its own pitch; beyond this the formant shift sounds unnatural.
inline constexpr double kMinShiftRatio = 0.8;
inline constexpr double kMaxShiftRatio = 1.25;

}  // namespace coursec
