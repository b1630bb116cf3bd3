/*
 * Reads the speaker table from JSON into a map from label to voice. Each entry is parsed strictly
 * and both its normal and its slow take are checked, so a returned table has no voice that
 * speakerVoiceProblem() objects to. Complaints raised here are BadVoices errors, which put the
 * file's path in front.
 */
#include "tools/coursec/audio/VoiceTable.h"

#include "tools/coursec/audio/JsonFile.h"

#include <stdexcept>

namespace coursec {

namespace {

using nlohmann::json;

class BadVoices : public std::runtime_error {
public:
    BadVoices(const std::filesystem::path& path, const std::string& problem)
        : std::runtime_error("voices " + path.string() + ": " + problem) {}
};

double number(const json& entry, const char* field, double fallback, const std::filesystem::path& path,
              const std::string& label) {
    // Only a missing field gets the fallback; a null is present and fails the number test.
    if (!entry.contains(field)) return fallback;
    if (!entry[field].is_number()) throw BadVoices(path, label + "." + field + " must be a number");
    return entry[field].get<double>();
}

SpeakerVoice parseSpeaker(const std::string& label, const json& entry, const std::filesystem::path& path) {
    if (!entry.is_object()) throw BadVoices(path, label + " must be an object with a \"voice\"");
    for (const auto& [field, value] : entry.items())
        if (field != "voice" && field != "rate" && field != "slowRate")
            throw BadVoices(path, label + " has an unknown field \"" + field + "\" (known: voice, rate, slowRate)");
    if (!entry.contains("voice") || !entry["voice"].is_string())
        throw BadVoices(path, label + ".voice must be the name of a voice");
    SpeakerVoice speaker;
    speaker.voice = entry["voice"].get<std::string>();
    speaker.rate = number(entry, "rate", 1.0, path, label);
    speaker.slowRate = number(entry, "slowRate", 0, path, label);
    // In SpeakerVoice 0 means that no slow rate was given, so a written 0 would silently turn into
    // the default.
    if (entry.contains("slowRate") && speaker.slowRate == 0)
        throw BadVoices(path, label + ".slowRate must be a rate, not 0 (leave it out for the default)");
    if (auto problem = speakerVoiceProblem(speaker); !problem.empty()) throw BadVoices(path, label + ": " + problem);
    // Rate 0.89 without a slow rate gives a slow take at 0.7 * 0.89 = 0.623, so this rate needs
    // its own check even when the normal one has passed.
    if (auto problem = speakerVoiceProblem(speaker.slowed()); !problem.empty())
        throw BadVoices(path, label + ": its slow take: " + problem);
    return speaker;
}

}  // namespace

std::map<std::string, SpeakerVoice> loadVoices(const std::filesystem::path& path) {
    const json document = readJsonFile(path, "voices");
    if (!document.is_object()) throw BadVoices(path, "must be an object of speaker labels");
    std::map<std::string, SpeakerVoice> voices;
    for (const auto& [label, entry] : document.items()) voices.emplace(label, parseSpeaker(label, entry, path));
    // An empty object passes the type test and the loop, so it is refused here.
    if (voices.empty()) throw BadVoices(path, "names no speakers");
    return voices;
}

}  // namespace coursec
