#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace coursec {

// How one speaker sounds: a base flite voice and the changes made to it.
struct SpeakerVoice {
  std::string voice;        // slt, rms, awb or kal16
  double pitch = 0;         // mean pitch in Hz; 0 keeps the voice's own
  double pitchStdDev = 0;   // pitch movement in Hz; 0 keeps the voice's own
  double stretch = 1.0;     // duration factor; above 1 is slower

  bool operator==(const SpeakerVoice&) const = default;
};

// The base voices that can be named.
const std::vector<std::string>& baseVoiceNames();

// Empty when the voice can be synthesised, otherwise what is wrong with it
// (so the loader and the synthesiser reject the same things in the same words).
std::string speakerVoiceProblem(const SpeakerVoice&);

// Throws std::runtime_error naming `where` when the voice cannot be synthesised.
void checkSpeakerVoice(const SpeakerVoice&, std::string_view where);

}  // namespace coursec
