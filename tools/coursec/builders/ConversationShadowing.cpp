#include "tools/coursec/builders/ConversationShadowing.h"

#include <algorithm>
#include <future>

#include "content/Contour.h"
#include "content/Layouts.h"
#include "content/Names.h"

namespace coursec::conversation {

namespace {

namespace N = content::names;
namespace L = content::layout;

int framesFor(std::int64_t samples) { return int((samples + samplesPerFrame - 1) / samplesPerFrame); }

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
        frames += framesFor(sounds.samples(L::slowSentenceSound(page)) + tailSamples) + 1;
    const std::string name = N::modelVoice(track, true);
    auto& voice = library.symbol(name, frames - 1).startsStopped();
    int frame = soundFirstFrame;
    for (int page = range.firstPage; page <= range.lastPage; ++page) {
        const std::int64_t length = sounds.samples(L::slowSentenceSound(page));
        voice.label(L::sentenceLabel(page), frame);
        voice.sound(L::slowSentenceSound(page), frame, frame + framesFor(length) - 1);
        const int end = frame + framesFor(length + tailSamples);
        voice.mark(std::string(L::shadowing::endMark), end);
        frame = end + 1;
    }
    shadow.child(name.substr(N::shadow.size() + 1), name, 1, 1);
}

void addContours(BuildContext& ctx, const ConversationSpeech& speech) {
    std::vector<std::string> normal(static_cast<std::size_t>(L::strip::pages)), slow(normal.size());
    forEveryPage(ctx.options.threads, [&](int page) {
        const auto i = std::size_t(page - 1);
        normal[i] = content::encodeContour(content::trackContour(speech.pages.at(i)));
        slow[i] = content::encodeContour(content::trackContour(speech.slowPages.at(i)));
    });
    for (int page = 1; page <= L::strip::pages; ++page) {
        ctx.library.addText(N::modelContour(page, false), normal[std::size_t(page - 1)]);
        ctx.library.addText(N::modelContour(page, true), slow[std::size_t(page - 1)]);
    }
}

}  // namespace

void buildShadowing(BuildContext& ctx, const ConversationSpeech& speech, std::span<const LaidTrack> tracks) {
    addContours(ctx, speech);
    auto& shadow = ctx.library.symbol(std::string(N::shadow), 1).startsStopped();
    for (int t = 0; t < int(tracks.size()); ++t) {
        addNormalVoice(ctx.library, shadow, t, tracks[std::size_t(t)]);
        addSlowVoice(ctx.library, shadow, t, ctx.sounds);
    }
    buildShadowingLook(ctx.library, shadow);
}

}  // namespace coursec::conversation
