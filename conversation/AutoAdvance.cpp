#include "conversation/AutoAdvance.h"

#include "content/Layouts.h"
#include "content/Names.h"
#include "content/SharedActions.h"

namespace conversation {

namespace N = content::names;
namespace C = content::layout::countdown;

void installAutoAdvance(clips::Stage& stage) {
    clips::Stage* s = &stage;
    content::bindAt(stage, N::countdown, C::rest, [](clips::ClipHandle self) { self.stop(); });
    // Each page stops the strip in its own action, so one play moves it
    // exactly one page.
    for (int frame : C::stopFrames)
        content::bindAt(stage, N::countdown, frame, [s](clips::ClipHandle self) {
            self.stop();
            s->at(N::sentenceStrip).play();
        });
}

}  // namespace conversation
