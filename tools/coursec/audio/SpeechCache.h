#pragma once

#include "tools/coursec/audio/SpeakerVoice.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace coursec {

// Finished sentences kept on disk between builds, one file per sentence,
// named by a hash of the text, the voice, its rate, the engine's version and
// the synthesis version. Each file also holds its full key, so a hash
// collision or a foreign file is a miss, never the wrong sentence. Samples
// are stored as they are returned, so a hit is one file read.
class SpeechCache {
public:
    // Creates the folder when it is missing; throws std::runtime_error when it
    // cannot.
    explicit SpeechCache(std::filesystem::path folder);

    std::optional<std::vector<float>> find(const std::string& text, const SpeakerVoice& voice) const;
    // Replaces the entry atomically, so concurrent builds and interrupted
    // writes never leave a half-written entry behind.
    void store(const std::string& text, const SpeakerVoice& voice, std::span<const float> samples) const;

    std::filesystem::path entryPath(const std::string& text, const SpeakerVoice& voice) const;

    // Everything that decides a sentence's samples, as one string: equal keys,
    // equal samples.
    static std::string key(const std::string& text, const SpeakerVoice& voice);

private:
    std::filesystem::path folder_;
};

}  // namespace coursec
