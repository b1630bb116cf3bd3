/*
 * Speaks one sentence: checks the text and the voice, lets the voice's engine speak at the wanted
 * rate, then resamples to the common sample rate and shapes the result.
 */
#include "tools/coursec/audio/SpeechSynth.h"

#include "tools/coursec/audio/AudioFormat.h"
#include "tools/coursec/audio/BaseVoice.h"
#include "tools/coursec/audio/Resample.h"
#include "tools/coursec/audio/SpeechShaping.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace coursec {

namespace {

std::string quoted(const std::string& text) {
    constexpr std::size_t kLongest = 60;
    return "'" + (text.size() > kLongest ? text.substr(0, kLongest) + "..." : text) + "'";
}

}  // namespace

std::vector<float> synthesize(const std::string& text, const SpeakerVoice& voice) {
    const std::string what = "sentence " + quoted(text);
    // all_of is also true for an empty string.
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }))
        throw std::runtime_error("cannot synthesise an empty sentence");
    checkSpeakerVoice(voice, what);
    // The lookup gives null for an unknown name, so the voice check must stay ahead of this
    // dereference.
    const BaseVoice& base = *findBaseVoice(voice.voice);
    const RawSpeech raw = base.engine().speak(text, base.name, voice.rate);
    // Shaping measures its windows, fades and pads in samples at kSampleRate, so resampling has to
    // come first.
    const std::vector<float> resampled = resample(raw.samples, raw.sampleRate, kSampleRate, what);
    return shapeSpeech(resampled, what + " in voice " + voice.voice);
}

std::string engineIdentity(const SpeakerVoice& voice) {
    const BaseVoice* base = findBaseVoice(voice.voice);
    return base ? base->engine().identity() : std::string();
}

}  // namespace coursec
