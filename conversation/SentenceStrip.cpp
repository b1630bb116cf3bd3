#include "conversation/SentenceStrip.h"

#include "content/Layouts.h"
#include "content/Names.h"
#include "content/SharedActions.h"

namespace conversation {

namespace N = content::names;
namespace L = content::layout;

// Both ends of lessons 1 to 9 set the title, so stepping back across a
// lesson boundary shows the earlier lesson again; lesson 10 only on entry.
bool pageSetsTitle(int page) {
    const int lesson = L::lessonOfPage(page);
    if (lesson == 0) return false;
    const auto& l = L::lessons[lesson - 1];
    return page == l.firstPage || (lesson < 10 && page == l.lastPage);
}

void installSentenceStrip(clips::Stage& stage) {
    clips::Stage* s = &stage;
    for (int page = 1; page <= L::strip::pages; ++page) {
        content::bindAt(stage, N::txtcon, page, [s, page](clips::ClipHandle self) {
            if (pageSetsTitle(page)) s->at(N::lessontitel).gotoAndStop(L::lessonOfPage(page));
            self.stop();
            s->at(N::tracks[L::trackOfPage(page)]).gotoAndPlay(L::sentenceLabel(page));
            s->at(N::persons).gotoAndStop(L::speakerOfPage(page));
        });
    }
}

}  // namespace conversation
