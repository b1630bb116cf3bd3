#include "conversation/Tracks.h"

#include "content/Installer.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "content/SharedActions.h"
#include "content/TreeCheck.h"

namespace conversation {

namespace N = content::names;
namespace L = content::layout;

namespace {

// The selector's label is read at the moment of the cue stop, so a pause
// chosen while a sentence is spoken applies at its end.
void cueStop(clips::Stage& stage, clips::ClipHandle track) {
    track.stop();
    const std::string pause = stage.at(N::timerSelector).currentLabel();
    for (auto label : L::timer::labels)
        if (pause == label) stage.at(N::countdown).gotoAndPlay(label);
    content::showSpeech(stage);
}

}  // namespace

void installTracks(clips::Stage& stage) {
    const content::Installer in(stage, "conversation.tracks");
    clips::Stage* s = &stage;
    for (auto track : N::tracks) {
        in.onFrame(track, L::trackRest, "rest", [s](clips::ClipHandle self) {
            self.stop();
            content::showSpeech(*s);
        });
        const auto symbol = content::symbolAt(stage.library(), track);
        const std::vector<int>* cues = symbol ? stage.library().symbols[*symbol].marked(L::cueMark) : nullptr;
        if (!cues) continue;
        for (int frame : *cues)
            in.onFrame(track, frame, "sentence over: stop, start the pause",
                       [s](clips::ClipHandle self) { cueStop(*s, self); });
    }
}

}  // namespace conversation
