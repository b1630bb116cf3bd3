#include "tools/coursec/build/ConversationShadowing.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <future>
#include <iostream>

#include "content/Contour.h"
#include "content/Layouts.h"
#include "content/Names.h"

namespace coursec::conversation {

namespace {

namespace N = content::names;
namespace L = content::layout;

// A slow version lasts this much longer than the normal take; the pitch
// stays as it was.
constexpr double slowStretch = 1.35;

int framesFor(std::int64_t samples) { return int((samples + samplesPerFrame - 1) / samplesPerFrame); }

// The voices make a slow take of every sentence themselves; a sentence
// without one (a recording placed in course/recordings, say) gets its
// normal take stretched in time, so that Slow always has something to say.
std::vector<float> stretchedSlow(std::span<const float> normal) {
    using RB = RubberBand::RubberBandStretcher;
    RB stretcher(44100, 1, RB::OptionProcessOffline, slowStretch, 1.0);
    stretcher.setExpectedInputDuration(normal.size());
    stretcher.setMaxProcessSize(normal.size());
    const float* in = normal.data();
    stretcher.study(&in, normal.size(), true);
    stretcher.process(&in, normal.size(), true);
    std::vector<float> out;
    for (int available; (available = stretcher.available()) > 0;) {
        const std::size_t at = out.size();
        out.resize(at + std::size_t(available));
        float* to = out.data() + at;
        stretcher.retrieve(&to, std::size_t(available));
    }
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
    return out;
}

// Runs `work(page)` for every page, spread over `threads` threads.
template <class Work>
void forEveryPage(unsigned threads, Work work) {
    std::vector<std::future<void>> runs;
    const int count = L::strip::pages, workers = int(std::max(1u, threads));
    for (int w = 0; w < workers; ++w)
        runs.push_back(std::async(std::launch::async, [&, w] {
            for (int page = 1 + w; page <= count; page += workers) work(page);
        }));
    for (auto& r : runs) r.get();
}

// The normal voice of a track mirrors the track's own frames: the same
// sound, each sentence from its label to its cue frame, where this clip's
// end mark stops it, with no cue stop to start a countdown.
void addNormalVoice(LibraryBuilder& library, SymbolBuilder& shadow, int track, const LaidTrack& laid) {
    const std::string name = N::modelVoice(track, false);
    auto& voice = library.symbol(name, laid.lastFrame).startsStopped();
    for (const TrackStretch& s : laid.stretches) {
        if (s.page == 0) continue;
        voice.label(L::sentenceLabel(s.page), s.startFrame);
        voice.mark(std::string(L::shadowing::endMark), s.cueFrame);
    }
    voice.sound(laid.sound, soundFirstFrame, laid.lastFrame);
    shadow.child(name.substr(N::shadow.size() + 1), name, 1, 1);
}

// The slow voice of a track lays the slow takes of its sentences one after
// another, each its own sound, with the same short silence before its end.
void addSlowVoice(LibraryBuilder& library, SymbolBuilder& shadow, int track, const PackageSounds& sounds) {
    const auto& range = L::tracks[std::size_t(track)];
    int frames = soundFirstFrame;
    for (int page = range.firstPage; page <= range.lastPage; ++page)
        frames += framesFor(sounds.samples(N::slowSound(page)) + tailSamples) + 1;
    const std::string name = N::modelVoice(track, true);
    auto& voice = library.symbol(name, frames - 1).startsStopped();
    int frame = soundFirstFrame;
    for (int page = range.firstPage; page <= range.lastPage; ++page) {
        const std::int64_t length = sounds.samples(N::slowSound(page));
        voice.label(L::sentenceLabel(page), frame);
        voice.sound(N::slowSound(page), frame, frame + framesFor(length) - 1);
        const int end = frame + framesFor(length + tailSamples);
        voice.mark(std::string(L::shadowing::endMark), end);
        frame = end + 1;
    }
    shadow.child(name.substr(N::shadow.size() + 1), name, 1, 1);
}

void addSlowTakes(BuildContext& ctx, const ConversationSpeech& speech) {
    std::vector<std::vector<float>> made(std::size_t(L::strip::pages));
    std::vector<char> missing(made.size(), 0);
    for (int page = 1; page <= L::strip::pages; ++page)
        missing[std::size_t(page - 1)] = ctx.sounds.find(N::slowSound(page)) == nullptr;
    const auto count = std::count(missing.begin(), missing.end(), 1);
    if (count == 0) return;
    forEveryPage(ctx.options.threads, [&](int page) {
        if (missing[std::size_t(page - 1)]) made[std::size_t(page - 1)] = stretchedSlow(speech.pages.at(std::size_t(page - 1)));
    });
    for (int page = 1; page <= L::strip::pages; ++page)
        if (missing[std::size_t(page - 1)]) ctx.sounds.add(N::slowSound(page), std::move(made[std::size_t(page - 1)]));
    std::cout << "coursec: " << count << " slow takes stretched from the normal ones\n";
}

void addContours(BuildContext& ctx, const ConversationSpeech& speech) {
    std::vector<std::string> normal(std::size_t(L::strip::pages)), slow(normal.size());
    forEveryPage(ctx.options.threads, [&](int page) {
        const auto i = std::size_t(page - 1);
        normal[i] = content::encodeContour(content::trackContour(speech.pages.at(i)));
        slow[i] = content::encodeContour(content::trackContour(*ctx.sounds.find(N::slowSound(page))));
    });
    for (int page = 1; page <= L::strip::pages; ++page) {
        ctx.library.addText(N::modelContour(page, false), normal[std::size_t(page - 1)]);
        ctx.library.addText(N::modelContour(page, true), slow[std::size_t(page - 1)]);
    }
}

}  // namespace

void buildShadowing(BuildContext& ctx, const ConversationSpeech& speech, std::span<const LaidTrack> tracks) {
    addSlowTakes(ctx, speech);
    addContours(ctx, speech);
    auto& shadow = ctx.library.symbol(std::string(N::shadow), 1).startsStopped();
    for (int t = 0; t < int(tracks.size()); ++t) {
        addNormalVoice(ctx.library, shadow, t, tracks[std::size_t(t)]);
        addSlowVoice(ctx.library, shadow, t, ctx.sounds);
    }
    buildShadowingLook(ctx.library, shadow);
}

}  // namespace coursec::conversation
