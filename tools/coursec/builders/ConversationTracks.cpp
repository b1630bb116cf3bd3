/*
 * Turns spoken parts into a track symbol in three steps: trackParts lists the opening and pages,
 * layTrack fixes the frames and copies the audio into one buffer, and addTrack writes labels, cue
 * marks and sound from that layout. The parts are only views, so the ConversationSpeech must stay
 * alive and unchanged until layTrack returns.
 */
#include "tools/coursec/builders/ConversationTracks.h"

#include <algorithm>
#include <stdexcept>

#include "content/Layouts.h"
#include "tools/coursec/audio/OggVorbis.h"

namespace coursec::conversation {

namespace {

// The first frame whose start lies at or after `sample`.
int frameAtOrAfter(std::int64_t sample) {
    // Rounds up to a whole frame: sample 1470 gives frame 3, sample 1471 frame 4.
    return soundFirstFrame + int((sample + samplesPerFrame - 1) / samplesPerFrame);
}

std::string partName(int page) { return page == 0 ? "its opening" : "sentence " + std::to_string(page); }

}  // namespace

TrackLayout layTrack(const std::string& name, std::span<const TrackPart> parts) {
    if (parts.empty()) throw std::runtime_error("track \"" + name + "\" has nothing to speak");
    TrackLayout layout;
    layout.name = name;
    int frame = soundFirstFrame;
    for (const TrackPart& part : parts) {
        if (part.speech.empty())
            throw std::runtime_error("track \"" + name + "\": " + partName(part.page) + " has no speech");
        TrackStretch s;
        s.page = part.page;
        s.startFrame = frame;
        s.offset = sampleOfFrame(frame);
        s.length = std::int64_t(part.speech.size());
        // One second of speech, 44100 samples, starting on frame 2 ends with its tail at 57330,
        // exactly 39 frames on, so the cue is frame 41 and the next part starts on 42.
        s.cueFrame = frameAtOrAfter(s.offset + s.length + tailSamples);
        layout.stretches.push_back(s);
        // The next part begins on the frame after the cue, so a track resting
        // on a cue frame and played on speaks the next part from its start.
        frame = s.cueFrame + 1;
    }
    layout.lastFrame = layout.stretches.back().cueFrame;
    // The last cue frame counts in full, hence the + 1. The zero fill supplies the silence between
    // parts, and as each cue lies past its part's end, the copies below neither overlap nor leave
    // the buffer.
    layout.samples.assign(std::size_t(layout.lastFrame - soundFirstFrame + 1) * samplesPerFrame, 0.0f);
    for (std::size_t i = 0; i < parts.size(); ++i)
        std::copy(parts[i].speech.begin(), parts[i].speech.end(), layout.samples.begin() + layout.stretches[i].offset);
    return layout;
}

std::vector<TrackPart> trackParts(int track, const ConversationSpeech& speech) {
    const auto& range = content::layout::tracks.at(std::size_t(track));
    std::vector<TrackPart> parts;
    // Tracks 0 to 2 get an opening; track 3 begins with its first page.
    if (track < int(speech.openings.size())) parts.push_back({0, speech.openings[std::size_t(track)]});
    for (int page = range.firstPage; page <= range.lastPage; ++page)
        parts.push_back({page, speech.pages.at(std::size_t(page - 1))});
    return parts;
}

void addTrack(LibraryBuilder& library, PackageSounds& sounds, TrackLayout layout) {
    auto& track = library.symbol(layout.name, layout.lastFrame);
    for (const TrackStretch& s : layout.stretches) {
        // The opening gets a cue mark but no label, since page 0 stands for no sentence.
        if (s.page != 0) track.label(content::layout::sentenceLabel(s.page), s.startFrame);
        track.mark(std::string(content::layout::cueMark), s.cueFrame);
    }
    // Only the samples are moved out of the layout, so its lastFrame can still be read below.
    const std::string& sound = sounds.add(layout.name, std::move(layout.samples), kSpeechOggQuality);
    track.sound(sound, soundFirstFrame, layout.lastFrame);
}

}  // namespace coursec::conversation
