#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace coursec {

// How one speaker sounds: a base flite voice and the changes made to it.
struct VoiceSpec {
  std::string voice;        // slt, rms, awb or kal16
  double pitch = 0;         // mean pitch in Hz; 0 keeps the voice's own
  double pitchStdDev = 0;   // pitch movement in Hz; 0 keeps the voice's own
  double stretch = 1.0;     // duration factor; above 1 is slower

  bool operator==(const VoiceSpec&) const = default;
};

// The base voices that can be named.
const std::vector<std::string>& baseVoiceNames();

// Empty when the voice can be synthesised, otherwise what is wrong with it
// (so the loader and the synthesiser reject the same things in the same words).
std::string voiceSpecProblem(const VoiceSpec&);

// Throws std::runtime_error naming `where` when the voice cannot be synthesised.
void checkVoiceSpec(const VoiceSpec&, std::string_view where);

}  // namespace coursec
