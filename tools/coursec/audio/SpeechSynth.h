#pragma once

#include "tools/coursec/audio/SpeakerVoice.h"

#include <string>
#include <string_view>
#include <vector>

namespace coursec {

// Names everything that shapes a synthesised sentence besides its text and
// voice. Change it whenever the synthesis or its processing changes, so that
// cached sentences made the old way are not reused.
inline constexpr std::string_view kSpeechSynthVersion = "speech 1 (flite, best sinc, pad 0.1 s, -14 dBFS active, -1 dBFS ceiling)";

// Speaks one sentence: 44.1 kHz mono, trimmed to the pad and levelled (see
// SpeechShaping.h). Throws std::runtime_error for a bad voice or a text that
// gives no speech. Safe to call from several threads, but calls run one at a
// time; use synthesizeAll for parallel work.
std::vector<float> synthesize(const std::string& text, const SpeakerVoice& voice);

}  // namespace coursec
