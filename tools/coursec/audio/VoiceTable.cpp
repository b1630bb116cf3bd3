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
  if (!entry.contains(field)) return fallback;
  if (!entry[field].is_number()) throw BadVoices(path, label + "." + field + " must be a number");
  return entry[field].get<double>();
}

SpeakerVoice parseSpeaker(const std::string& label, const json& entry, const std::filesystem::path& path) {
  if (!entry.is_object()) throw BadVoices(path, label + " must be an object with a \"voice\"");
  for (const auto& [field, value] : entry.items())
    if (field != "voice" && field != "pitch" && field != "pitchStdDev" && field != "stretch")
      throw BadVoices(path, label + " has an unknown field \"" + field +
                                "\" (known: voice, pitch, pitchStdDev, stretch)");
  if (!entry.contains("voice") || !entry["voice"].is_string())
    throw BadVoices(path, label + ".voice must be the name of a voice");
  SpeakerVoice speaker;
  speaker.voice = entry["voice"].get<std::string>();
  speaker.pitch = number(entry, "pitch", 0, path, label);
  speaker.pitchStdDev = number(entry, "pitchStdDev", 0, path, label);
  speaker.stretch = number(entry, "stretch", 1.0, path, label);
  if (auto problem = speakerVoiceProblem(speaker); !problem.empty()) throw BadVoices(path, label + ": " + problem);
  return speaker;
}

}  // namespace

std::map<std::string, SpeakerVoice> loadVoices(const std::filesystem::path& path) {
  const json document = readJsonFile(path, "voices");
  if (!document.is_object()) throw BadVoices(path, "must be an object of speaker labels");
  std::map<std::string, SpeakerVoice> voices;
  for (const auto& [label, entry] : document.items()) voices.emplace(label, parseSpeaker(label, entry, path));
  if (voices.empty()) throw BadVoices(path, "names no speakers");
  return voices;
}

}  // namespace coursec
