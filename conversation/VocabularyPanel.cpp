#include "conversation/VocabularyPanel.h"

#include "content/Layouts.h"
#include "content/Names.h"
#include "content/SharedActions.h"

namespace conversation {

namespace N = content::names;
namespace L = content::layout;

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
            self.stop();
        });
        // A closing run always ends on its own block's rest frame.
        const std::string label(L::lessons[k].vocabularyLabel);
        content::bindAt(stage, N::vocabularyPanel, block.end, [label](clips::ClipHandle self) { self.gotoAndStop(label); });
    }
}

}  // namespace conversation
