#pragma once

#include "tools/coursec/audio/SpeakerVoice.h"

#include <string>
#include <string_view>
#include <vector>

namespace coursec {

// Names everything that shapes a synthesised sentence besides its text,
// voice, rate and engine version. Change it whenever the synthesis or its
// processing changes, so that cached sentences made the old way are not reused.
inline constexpr std::string_view kSpeechSynthVersion =
    "speech 2 (engine rate, medium sinc, pad 0.1 s, -14 dBFS active, -1 dBFS ceiling)";

// Speaks one sentence at `voice.rate` (the slow take is synthesize(text,
// voice.slowed())): 44.1 kHz mono, trimmed to the pad and levelled (see
// SpeechShaping.h). Throws std::runtime_error for a bad voice or a text that
// gives no speech. Safe to call from several threads, but calls run one at a
// time; use synthesizeAll for parallel work.
std::vector<float> synthesize(const std::string& text, const SpeakerVoice& voice);

// The engine and version that speak `voice`, for cache keys; empty for a
// voice that is not known.
std::string engineIdentity(const SpeakerVoice& voice);

}  // namespace coursec
