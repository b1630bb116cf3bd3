/*
 * Turns the course's texts into audio in one batch. speakConversation builds a flat list of jobs
 * (openings, pages, slow pages) and afterwards cuts the returned samples apart by the same
 * positions, so the order of its loops and the slicing must change together. Recordings are found
 * by file name and attached to their jobs.
 */
#include "tools/coursec/builders/ConversationSpeech.h"

#include <map>
#include <stdexcept>
#include <string>

#include "content/Layouts.h"
#include "tools/coursec/audio/VoiceTable.h"

namespace coursec::conversation {

namespace fs = std::filesystem;

namespace {

constexpr const char* openingVoice = "opening";

// Returns a reference into `voices`, so the map must outlive it. `who` only completes the error
// message, as in "who speaks page 4".
const SpeakerVoice& voiceOf(const std::map<std::string, SpeakerVoice>& voices, const std::string& speaker,
                            const fs::path& file, const std::string& who) {
    auto it = voices.find(speaker);
    if (it == voices.end())
        throw std::runtime_error(file.string() + ": no voice for \"" + speaker + "\", who speaks " + who);
    return it->second;
}

}  // namespace

fs::path recordingOf(const fs::path& courseFolder, int page) {
    return courseFolder / "recordings" / (content::layout::sentenceLabel(page) + ".wav");
}

fs::path slowRecordingOf(const fs::path& courseFolder, int page) {
    return courseFolder / "recordings" / (content::layout::slowSentenceSound(page) + ".wav");
}

SpeechJob slowJob(const fs::path& courseFolder, int page, const std::string& text, const SpeakerVoice& voice) {
    SpeechJob job{text, voice.slowed(), std::nullopt};
    // A slow recording is used with no stretch set; the normal one is looked for only when there
    // is none.
    if (fs::path slow = slowRecordingOf(courseFolder, page); fs::exists(slow)) {
        job.recording = slow;
    } else if (fs::path normal = recordingOf(courseFolder, page); fs::exists(normal)) {
        job.recording = normal;
        // The job already holds the slowed voice, so this is normal rate over slow rate: 1.0
        // against 0.8 gives a stretch of 1.25.
        job.recordingStretch = voice.rate / job.voice.rate;
    }
    return job;
}

ConversationSpeech speakConversation(const CourseData& course, const BuildOptions& options) {
    const fs::path voicesFile = course.folder / "voices.json";
    const auto voices = loadVoices(voicesFile);
    // Checked before the loop below reads openings 0 to 2.
    if (course.trackOpenings.size() != 3)
        throw std::runtime_error((course.folder / "tracks.json").string() + ": needs three openings");

    std::vector<SpeechJob> jobs;
    for (int t = 0; t < 3; ++t)
        jobs.push_back({course.trackOpenings[t],
                        voiceOf(voices, openingVoice, voicesFile, "the opening of track " + std::to_string(t + 1)),
                        std::nullopt});
    for (int n = 1; n <= content::layout::strip::pages; ++n) {
        const Page& page = course.page(n);
        SpeechJob job{page.text, voiceOf(voices, page.speaker, voicesFile, "page " + std::to_string(n)), std::nullopt};
        if (fs::path recording = recordingOf(course.folder, n); fs::exists(recording)) job.recording = recording;
        jobs.push_back(std::move(job));
    }
    for (int n = 1; n <= content::layout::strip::pages; ++n) {
        const Page& page = course.page(n);
        jobs.push_back(slowJob(course.folder, n, page.text,
                               voiceOf(voices, page.speaker, voicesFile, "page " + std::to_string(n))));
    }

    ConversationSpeech speech;
    auto samples = synthesizeAll(jobs, options.cacheFolder, options.threads, &speech.stats);
    for (int t = 0; t < 3; ++t) speech.openings[t] = std::move(samples[t]);
    // With 16 pages, samples 0 to 2 are openings, 3 to 18 pages and 19 to 34 slow pages, so this
    // would point at 19.
    const auto firstSlow = samples.begin() + 3 + content::layout::strip::pages;
    speech.pages.assign(std::make_move_iterator(samples.begin() + 3), std::make_move_iterator(firstSlow));
    speech.slowPages.assign(std::make_move_iterator(firstSlow), std::make_move_iterator(samples.end()));
    return speech;
}

}  // namespace coursec::conversation
