#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace coursec {

// How one speaker sounds: a base voice and how fast it speaks. Rates are
// relative to the voice's own: 1 is the engine's default, 0.89 is 11 %
// slower. Nothing here shifts a voice's pitch: every voice speaks in its own.
struct SpeakerVoice {
    std::string voice;    // clb, slt, bdl, alan, awb or kal16
    double rate = 1.0;    // the normal take
    double slowRate = 0;  // the slow take; 0: kDefaultSlowFactor of rate

    bool operator==(const SpeakerVoice&) const = default;

    // The voice of the slow take: the same voice at the slow rate.
    SpeakerVoice slowed() const;
};

// The slow take's rate as a share of the normal one, where a speaker names none.
inline constexpr double kDefaultSlowFactor = 0.7;

// The base voices that can be named.
const std::vector<std::string>& baseVoiceNames();

// Empty when the voice can be synthesised, otherwise what is wrong with it
// (so the loader and the synthesiser reject the same things in the same words).
// A slow rate left to its default is checked by checking slowed().
std::string speakerVoiceProblem(const SpeakerVoice&);

// Throws std::runtime_error naming `where` when the voice cannot be synthesised.
void checkSpeakerVoice(const SpeakerVoice&, std::string_view where);

}  // namespace coursec
