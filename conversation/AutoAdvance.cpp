#include "conversation/AutoAdvance.h"

#include "content/Installer.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "content/SharedActions.h"

namespace conversation {

namespace N = content::names;
namespace C = content::layout::countdown;

void installAutoAdvance(clips::Stage& stage) {
    const content::Installer in(stage, "conversation.autoAdvance");
    clips::Stage* s = &stage;
    in.onFrame(N::countdown, C::rest, "rest", [](clips::ClipHandle self) { self.stop(); });
    // Each page stops the strip in its own action, so one play moves it
    // exactly one page.
    for (int frame : C::stopFrames)
        in.onFrame(N::countdown, frame, "pause over: next page", [s](clips::ClipHandle self) {
            self.stop();
            s->at(N::sentenceStrip).play();
        });
}

}  // namespace conversation
