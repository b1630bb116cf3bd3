#pragma once
// The spoken conversation: every sentence in its speaker's voice, or the
// recording that replaces it, each also spoken slowly, and the spoken
// openings of the first three tracks.

#include <array>
#include <filesystem>
#include <vector>

#include "tools/coursec/BuildContext.h"
#include "tools/coursec/audio/SpeechBatch.h"

namespace coursec::conversation {

struct ConversationSpeech {
    std::array<std::vector<float>, 3> openings;  // tracks 1–3
    std::vector<std::vector<float>> pages;       // pages[n - 1]: sentence n
    std::vector<std::vector<float>> slowPages;   // slowPages[n - 1]: sentence n slowly
    BatchStats stats;
};

// Where a recording of sentence `page` replaces the synthesised voice.
std::filesystem::path recordingOf(const std::filesystem::path& courseFolder, int page);
// Where a recording of sentence `page` spoken slowly replaces its slow take.
std::filesystem::path slowRecordingOf(const std::filesystem::path& courseFolder, int page);

// The slow take of sentence `page`: the engine speaking at the speaker's
// slow rate; the slow recording where there is one; otherwise, for a
// recorded sentence, its recording stretched as much longer as the
// speaker's slow take is (the pitch kept, see TimeStretch.h).
SpeechJob slowJob(const std::filesystem::path& courseFolder, int page, const std::string& text,
                  const SpeakerVoice& voice);

// The voice of each sentence comes from `course/voices.json` (the openings
// speak with the voice "opening"; they have no slow take). Synthesis runs in `options.threads`
// processes and keeps its results in `options.cacheFolder`. Throws
// std::runtime_error naming the speaker or sentence that cannot be spoken.
ConversationSpeech speakConversation(const CourseData& course, const BuildOptions& options);

}  // namespace coursec::conversation
