#pragma once

#include "tools/coursec/audio/SpeakerVoice.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace coursec {

// One sentence of the course: its text in a speaker's voice at the voice's
// rate, or the recording that replaces the synthesised voice. A recording
// with a stretch above 1 is made that many times as long at its own pitch
// (the slow take of a sentence recorded only at normal speed).
struct SpeechJob {
    std::string text;
    SpeakerVoice voice;
    std::optional<std::filesystem::path> recording;
    double recordingStretch = 1.0;
};

// What a batch had to do, so a build can say how much it synthesised.
struct BatchStats {
    std::size_t synthesised = 0;  // distinct sentences spoken by an engine
    std::size_t fromCache = 0;    // jobs answered from the cache
    std::size_t recorded = 0;     // jobs read from recordings
};

// The finished samples (44.1 kHz mono, trimmed and levelled) of every job,
// in the order of the jobs. Sentences found in `cacheFolder` are not
// synthesised again and new ones are added to it; an empty path means no
// cache. Synthesis runs in `workers` processes (0: one per core); the same
// sentence in the same voice is synthesised once. Recordings are not
// cached: reading one is as cheap as a cache hit. Throws std::runtime_error
// naming the sentence or recording that failed.
std::vector<std::vector<float>> synthesizeAll(const std::vector<SpeechJob>& jobs,
                                              const std::filesystem::path& cacheFolder, unsigned workers,
                                              BatchStats* stats = nullptr);

// A recording prepared like synthesised speech: resampled, made `stretch`
// times as long (see TimeStretch.h), trimmed, levelled.
std::vector<float> recordedSpeech(const std::filesystem::path& recording, double stretch = 1.0);

}  // namespace coursec
