#pragma once

#include "tools/coursec/audio/SpeakerVoice.h"

#include <filesystem>
#include <map>
#include <string>

namespace coursec {

// Reads the voice of each speaker label from a JSON object such as
//   { "l1man1": { "voice": "rms", "pitch": 0, "pitchStdDev": 0, "stretch": 1.12 } }
// where only "voice" is required. Throws std::runtime_error naming the file,
// the label and what is wrong, including unknown fields (a misspelt field
// would otherwise be silently ignored).
std::map<std::string, SpeakerVoice> loadVoices(const std::filesystem::path& path);

}  // namespace coursec
