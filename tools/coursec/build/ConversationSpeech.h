#pragma once
// The spoken conversation: every sentence in its speaker's voice, or the
// recording that replaces it, and the spoken openings of the first three
// tracks.

#include <array>
#include <filesystem>
#include <vector>

#include "tools/coursec/BuildContext.h"
#include "tools/coursec/audio/SpeechBatch.h"

namespace coursec::conversation {

struct ConversationSpeech {
    std::array<std::vector<float>, 3> openings;  // tracks 1–3
    std::vector<std::vector<float>> pages;       // pages[n - 1]: sentence n
    BatchStats stats;
};

// Where a recording of sentence `page` replaces the synthesised voice.
std::filesystem::path recordingOf(const std::filesystem::path& courseFolder, int page);

// The voice of each sentence comes from `course/voices.json` (the openings
// speak with the voice "opening"). Synthesis runs in `options.threads`
// processes and keeps its results in `options.cacheFolder`. Throws
// std::runtime_error naming the speaker or sentence that cannot be spoken.
ConversationSpeech speakConversation(const CourseData& course, const BuildOptions& options);

}  // namespace coursec::conversation
