/*
 * Registers the stop, open and close actions on the vocabulary panel's frames. The exit and scroll
 * handlers are prepared once at install and applied whenever a block reaches its open frame. Exit
 * merely plays the panel on; the block's end frame then sends it back to its lesson's rest label.
 */
#include "conversation/VocabularyPanel.h"

#include "content/Installer.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "content/SharedActions.h"

namespace conversation {

namespace N = content::names;
namespace L = content::layout;

namespace {

// The open page's list scrolls a row at a time; where it all fits, the
// scroll controls are not shown.
void showScrolling(clips::Stage& stage) {
    // A missing list counts as one that does not scroll, so both controls are hidden, as they are
    // for a list of a single frame.
    const clips::Clip* list = stage.at(N::vocabularyList).get();
    const bool scrolls = list && list->symbol().frameCount > 1;
    for (auto control : {N::vocabularyUp, N::vocabularyDown})
        scrolls ? stage.at(control).show() : stage.at(control).hide();
}

void wireScrolling(content::Wirings& wiring) {
    clips::Stage* s = &wiring.stage();
    // The list is looked up at each click, not at install, so the step goes to the list then on
    // the stage.
    wiring.click(N::vocabularyUp, "scroll up a row", [s] { s->at(N::vocabularyList).prevFrame(); });
    wiring.click(N::vocabularyDown, "scroll down a row", [s] { s->at(N::vocabularyList).nextFrame(); });
}

}  // namespace

void installVocabularyPanel(clips::Stage& stage) {
    const content::Installer in(stage, "conversation.vocabularyPanel");
    clips::Stage* s = &stage;
    auto stopHere = [](clips::ClipHandle self) { self.stop(); };
    in.onFrame(N::vocabularyPanel, L::vocabulary::rest, "rest", stopHere);
    in.onFrame(N::vocabularyPanel, L::vocabulary::lastStop, "last stop", stopHere);
    const content::Wiring exit = content::together({
        in.playOnHover(N::vocabularyExit),
        in.onClick(N::vocabularyExit, "close the vocabulary page", [s] { s->at(N::vocabularyPanel).play(); }),
    });
    content::Wirings scrolling(in);
    wireScrolling(scrolling);
    // Block k pairs with lesson k + 1, so k = 0 closes to the label in lessons[0]; both tables
    // must keep the same order.
    for (int k = 0; k < int(L::vocabularyBlocks.size()); ++k) {
        const auto& block = L::vocabularyBlocks[k];
        in.onFrame(N::vocabularyPanel, block.open, "open: wire the exit and the scrolling",
                   [s, exit, scrolling](clips::ClipHandle self) {
                       exit();
                       showScrolling(*s);
                       scrolling();
                       self.stop();
                   });
        // A closing run always ends on its own block's rest frame.
        const std::string label(L::lessons[k].vocabularyLabel);
        in.onFrame(N::vocabularyPanel, block.end, "closed: back to the block's rest",
                   [label](clips::ClipHandle self) { self.gotoAndStop(label); });
    }
}

}  // namespace conversation
