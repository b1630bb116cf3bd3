#include "conversation/VocabularyPanel.h"

#include "content/Layouts.h"
#include "content/Names.h"
#include "content/SharedActions.h"

namespace conversation {

namespace N = content::names;
namespace L = content::layout;

namespace {

// The open page's list scrolls a row at a time; where it all fits, the
// scroll controls are not shown.
void wireScrolling(clips::Stage& stage) {
    clips::Stage* s = &stage;
    const clips::Clip* list = stage.at(N::vocabularyList).get();
    const bool scrolls = list && list->symbol().frameCount > 1;
    for (auto control : {N::vocabularyUp, N::vocabularyDown}) scrolls ? stage.at(control).show() : stage.at(control).hide();
    content::wireClick(stage, std::string(N::vocabularyUp), [s] { s->at(N::vocabularyList).prevFrame(); });
    content::wireClick(stage, std::string(N::vocabularyDown), [s] { s->at(N::vocabularyList).nextFrame(); });
}

}  // namespace

void installVocabularyPanel(clips::Stage& stage) {
    clips::Stage* s = &stage;
    auto stopHere = [](clips::ClipHandle self) { self.stop(); };
    content::bindAt(stage, N::vocabularyPanel, 1, stopHere);
    content::bindAt(stage, N::vocabularyPanel, L::vocabulary::lastStop, stopHere);
    for (int k = 0; k < int(L::vocabularyBlocks.size()); ++k) {
        const auto& block = L::vocabularyBlocks[k];
        content::bindAt(stage, N::vocabularyPanel, block.open, [s](clips::ClipHandle self) {
            const std::string exit(N::vocabularyExit);
            content::wireHoverControl(*s, exit);
            content::wireClick(*s, exit, [s] { s->at(N::vocabularyPanel).play(); });
            wireScrolling(*s);
            self.stop();
        });
        // A closing run always ends on its own block's rest frame.
        const std::string label(L::lessons[k].vocabularyLabel);
        content::bindAt(stage, N::vocabularyPanel, block.end, [label](clips::ClipHandle self) { self.gotoAndStop(label); });
    }
}

}  // namespace conversation
