#include "content/SharedActions.h"

#include <algorithm>
#include <cmath>

#include "content/Layouts.h"
#include "content/Names.h"
#include "content/TreeCheck.h"

namespace content {

void cancelCountdown(clips::Stage& stage) { stage.at(names::countdown).gotoAndStop(layout::countdown::rest); }

bool sectionOpen(clips::Stage& stage) {
    namespace N = names;
    namespace L = layout;
    auto away = [&stage](std::string_view path, int rest) { return stage.at(path).frame() != rest; };
    bool vocabularyOpen = true;
    const int voc = stage.at(N::vocabularyPanel).frame();
    for (const auto& block : L::vocabularyBlocks) vocabularyOpen = vocabularyOpen && voc != block.rest;
    return away(N::grammarMenu, L::menu::closed) || away(N::quizPanel, L::quiz::rest) ||
           away(N::recorderPanel, L::recorder::rest) || away(N::aboutPanel, L::about::rest) ||
           (voc != L::vocabulary::lastStop && vocabularyOpen);
}

void silenceConversation(clips::Stage& stage) {
    for (auto track : names::tracks) stage.at(track).stop();
    cancelCountdown(stage);
    showSpeech(stage);
}

void silenceConversationRewinding(clips::Stage& stage) {
    for (auto track : names::tracks) stage.at(track).gotoAndStop(layout::trackRest);
    cancelCountdown(stage);
    showSpeech(stage);
}

void showSpeech(clips::Stage& stage) {
    bool speaking = false;
    for (auto track : names::tracks) speaking = speaking || stage.at(track).playing();
    stage.at(names::playLook).gotoAndStop(speaking ? layout::playLook::speaking : layout::playLook::resting);
}

namespace {

// A hover control swells from its rest stop to its hover stop and plays on
// from there back round to rest. Where the pointer comes or goes half way,
// the control turns round at the frame that looks the same on the other
// half, so that it always ends in the look that matches the pointer: a
// control covered by what its own click opened gets its leave while it is
// still swelling, and must still come back to rest.
void turnHover(clips::ClipHandle control, bool entering) {
    const clips::Clip* clip = control.get();
    if (!clip) return;
    const clips::Symbol& symbol = clip->symbol();
    if (symbol.authoredStops.size() != 2) {
        control.play();
        return;
    }
    const int rest = std::min(symbol.authoredStops[0], symbol.authoredStops[1]);
    const int over = std::max(symbol.authoredStops[0], symbol.authoredStops[1]);
    const int last = symbol.frameCount, f = clip->frame();
    const bool swelling = f >= rest && f<over, shrinking = f> over;
    // The frame of the other half at the same point of the swell.
    auto mirror = [&](int frame, int from, int to, int otherFrom, int otherTo) {
        const double along = double(frame - from) / double(to - from);
        return otherFrom + int(std::lround(along * double(otherTo - otherFrom)));
    };
    if (entering) {
        if (f == rest && !clip->playing()) control.play();
        else if (shrinking) control.gotoAndPlay(std::clamp(mirror(f, last + 1, over, rest, over), rest + 1, over));
    } else {
        if (f == over && !clip->playing()) control.play();
        else if (swelling && f != rest)
            control.gotoAndPlay(std::clamp(mirror(f, rest, over, last + 1, over), over + 1, last));
    }
}

}  // namespace

void wireHoverControl(clips::Stage& stage, const std::string& path) {
    clips::ClipHandle control = stage.at(path);
    control.setButtonMode(true);
    // The handlers reach the very clip they are wired on by its id, which
    // goes stale (and the turn does nothing) once that clip is removed.
    control.on(clips::PointerEvent::Enter, "hover",
               [&stage, id = control.id()] { turnHover(clips::ClipHandle(&stage, id), true); });
    control.on(clips::PointerEvent::Leave, "hover",
               [&stage, id = control.id()] { turnHover(clips::ClipHandle(&stage, id), false); });
}

}  // namespace content
