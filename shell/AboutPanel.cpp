#include "shell/AboutPanel.h"

#include "content/Layouts.h"
#include "content/Names.h"
#include "content/SharedActions.h"

namespace shell {

namespace N = content::names;
namespace L = content::layout;

void installAboutPanel(clips::Stage& stage) {
    clips::Stage* s = &stage;
    content::bindAt(stage, N::aboutPanel, L::about::rest, [](clips::ClipHandle self) { self.stop(); });
    // When open the panel already shows frame 17, so the exit's go-to runs
    // nothing and the panel plays on into its closing run.
    content::bindAt(stage, N::aboutPanel, L::about::open, [s](clips::ClipHandle self) {
        content::wireHoverControl(*s, std::string(N::aboutPanelExit));
        content::wireClick(*s, std::string(N::aboutPanelExit), [s] { s->at(N::aboutPanel).gotoAndPlay(L::about::open); });
        self.stop();
    });
}

}  // namespace shell
