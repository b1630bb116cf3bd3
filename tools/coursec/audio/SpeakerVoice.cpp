/*
 * Ties the voice names a speaker may use to the engines that speak them, and checks a speaker's
 * settings against that table and the rate limits. Lookup, name list and engine start-up all read
 * kBaseVoices, so a voice added there reaches all three. Problems are returned as text, with an
 * empty string meaning none; checkSpeakerVoice turns that text into an exception.
 */
#include "tools/coursec/audio/SpeakerVoice.h"

#include "tools/coursec/audio/BaseVoice.h"
#include "tools/coursec/audio/FliteEngine.h"
#include "tools/coursec/audio/RhvoiceEngine.h"

#include <array>
#include <sstream>
#include <stdexcept>

namespace coursec {

namespace {

// RHVoice's English voices under the LGPL, then flite's men. RHVoice's
// Debian package carries further voices under a non-commercial licence;
// they are left out on purpose and cannot be named.
constexpr std::array kBaseVoices{
    BaseVoice{"clb", true, rhvoiceEngine},  BaseVoice{"slt", true, rhvoiceEngine},
    BaseVoice{"bdl", false, rhvoiceEngine}, BaseVoice{"alan", false, rhvoiceEngine},
    BaseVoice{"awb", false, fliteEngine},   BaseVoice{"kal16", false, fliteEngine},
};

// Beyond these the engines' timing models stop sounding like speech.
constexpr double kMinRate = 0.5;
constexpr double kMaxRate = 1.5;

// Written so that NaN is out of every range.
bool within(double value, double low, double high) { return value >= low && value <= high; }

// A rate of 1.6 gives "rate 1.6 is outside 0.5-1.5 (1 is the voice's own)"; both limits are
// themselves allowed.
std::string rateProblem(const char* field, double rate) {
    if (within(rate, kMinRate, kMaxRate)) return {};
    std::ostringstream out;
    out << field << " " << rate << " is outside " << kMinRate << "-" << kMaxRate << " (1 is the voice's own)";
    return out.str();
}

}  // namespace

std::span<const BaseVoice> baseVoices() { return kBaseVoices; }

// The match is exact and case-sensitive. The pointer refers to the static table, so it stays valid
// and must not be freed; an unknown name gives null.
const BaseVoice* findBaseVoice(std::string_view name) {
    for (const auto& voice : kBaseVoices)
        if (voice.name == name) return &voice;
    return nullptr;
}

// RHVoice is built on the first call and loads its voices then, so this has to run before workers
// fork if they are to share them. Later calls for the same engine return the existing instance.
void prepareSpeechEngines() {
    for (const auto& voice : kBaseVoices) voice.engine();
}

SpeakerVoice SpeakerVoice::slowed() const {
    SpeakerVoice slow = *this;
    // A slowRate of 0 means unset. Rate 1.2 with slowRate 0.8 becomes rate 0.8; without a slowRate
    // it becomes 1.2 times the default factor.
    slow.rate = slowRate != 0 ? slowRate : rate * kDefaultSlowFactor;
    slow.slowRate = 0;
    return slow;
}

const std::vector<std::string>& baseVoiceNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& voice : kBaseVoices) all.emplace_back(voice.name);
        return all;
    }();
    return names;
}

std::string speakerVoiceProblem(const SpeakerVoice& speaker) {
    if (!findBaseVoice(speaker.voice)) {
        std::string known;
        for (const auto& name : baseVoiceNames()) known += (known.empty() ? "" : ", ") + name;
        return "unknown voice '" + speaker.voice + "' (known: " + known + ")";
    }
    if (auto problem = rateProblem("rate", speaker.rate); !problem.empty()) return problem;
    if (speaker.slowRate != 0) {
        if (auto problem = rateProblem("slowRate", speaker.slowRate); !problem.empty()) return problem;
        // Both rates are known to be in range here, so neither is NaN. Equal rates are refused
        // too, as the slow take would be no slower.
        if (speaker.slowRate >= speaker.rate) {
            std::ostringstream out;
            out << "slowRate " << speaker.slowRate << " is not slower than rate " << speaker.rate;
            return out.str();
        }
    }
    return {};
}

void checkSpeakerVoice(const SpeakerVoice& speaker, std::string_view where) {
    if (auto problem = speakerVoiceProblem(speaker); !problem.empty())
        throw std::runtime_error(std::string(where) + ": " + problem);
}

}  // namespace coursec
