#include "conversation/Tracks.h"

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
    clips::Stage* s = &stage;
    for (auto track : N::tracks) {
        content::bindAt(stage, track, L::trackRest, [s](clips::ClipHandle self) {
            self.stop();
            content::showSpeech(*s);
        });
        auto symbol = content::symbolAt(stage.library(), track);
        if (!symbol) continue;
        const std::vector<int>* cues = stage.library().symbols[*symbol].marked(L::cueMark);
        if (!cues) continue;
        for (int frame : *cues) stage.bindAction(*symbol, frame, [s](clips::ClipHandle self) { cueStop(*s, self); });
    }
}

}  // namespace conversation
