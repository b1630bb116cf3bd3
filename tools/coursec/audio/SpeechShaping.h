#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace coursec {

// Every sentence, synthesised or recorded, starts and ends with exactly this
// much silence, so the cue frames derived from sound lengths stay regular.
inline constexpr double kSpeechPadSeconds = 0.1;
// Loudness of the voiced parts; all speakers sound equally loud whatever
// their voice's crest factor.
inline constexpr double kSpeechActiveRmsDbfs = -14;
// Peaks above this are limited, leaving headroom for the decoder.
inline constexpr double kSpeechCeilingDbfs = -1;

// Trims leading and trailing silence to the pad and brings the sentence to
// the speech loudness (44.1 kHz in and out). Throws std::runtime_error
// naming `what` when there is no sound to keep.
std::vector<float> shapeSpeech(std::span<const float> samples, std::string_view what);

}  // namespace coursec
