#pragma once

#include "tools/coursec/audio/SpeakerVoice.h"

#include <filesystem>
#include <map>
#include <string>

namespace coursec {

// Reads the voice of each speaker label from a JSON object such as
//   { "l1man1": { "voice": "bdl", "rate": 0.89, "slowRate": 0.62 } }
// where only "voice" is required (see SpeakerVoice.h for the defaults). Throws std::runtime_error naming the file,
// the label and what is wrong, including unknown fields (a misspelt field
// would otherwise be silently ignored).
std::map<std::string, SpeakerVoice> loadVoices(const std::filesystem::path& path);

}  // namespace coursec
