#include "shell/AboutPanel.h"

#include "content/Installer.h"
#include "content/Layouts.h"
#include "content/Names.h"

namespace shell {

namespace N = content::names;
namespace L = content::layout;

void installAboutPanel(clips::Stage& stage) {
    const content::Installer in(stage, "shell.aboutPanel");
    clips::Stage* s = &stage;
    in.onFrame(N::aboutPanel, L::about::rest, "rest", [](clips::ClipHandle self) { self.stop(); });
    // When open the panel already shows frame 17, so the exit's go-to runs
    // nothing and the panel plays on into its closing run.
    content::Wirings exit(in);
    exit.playOnHover(N::aboutPanelExit);
    exit.click(N::aboutPanelExit, "close the about panel", [s] { s->at(N::aboutPanel).gotoAndPlay(L::about::open); });
    in.onFrame(N::aboutPanel, L::about::open, "open: wire the exit", [exit](clips::ClipHandle self) {
        exit();
        self.stop();
    });
}

}  // namespace shell
