#include "grammar/Boards.h"

#include <algorithm>
#include <memory>

#include "content/Installer.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "content/SharedActions.h"
#include "grammar/Narration.h"

namespace grammar {

namespace N = content::names;
namespace L = content::layout;

namespace {

// The lesson whose stage (or board) `self` is: the six may share their
// symbols, so actions ask their own clip's instance name.
template <class PathOf>
int lessonOf(const clips::ClipHandle& self, PathOf pathOf) {
    const clips::Clip* clip = self.get();
    if (!clip) return 0;
    for (const auto& b : L::boards)
        if (clip->instanceName() == N::leafOf(pathOf(b.lesson))) return b.lesson;
    return 0;
}

bool resetsLate(int lesson) {
    return std::find(L::stage::lateResetLessons.begin(), L::stage::lateResetLessons.end(), lesson) !=
           L::stage::lateResetLessons.end();
}

}  // namespace

void installStages(clips::Stage& stage) {
    const content::Installer in(stage, "grammar.stages");
    clips::Stage* s = &stage;
    namespace S = L::stage;
    for (const auto& b : L::boards) {
        const std::string path = N::stage(b.lesson);
        in.onFrame(path, S::closed, "closed", [](clips::ClipHandle self) { self.stop(); });
        in.onFrame(path, S::openingFirst, "opening: silence the narration",
                   [s](clips::ClipHandle) { silenceNarration(*s); });
        in.onFrame(path, S::open, "open", [](clips::ClipHandle self) { self.stop(); });
        for (int reset : {S::closingFirst, S::closingFirst + 1})
            in.onFrame(path, reset, "closing: reset the board", [s, reset](clips::ClipHandle self) {
                const int lesson = lessonOf(self, N::stage);
                const int due = resetsLate(lesson) ? S::closingFirst + 1 : S::closingFirst;
                if (lesson == 0 || reset != due) return;
                silenceNarration(*s);
                s->at(N::board(lesson)).gotoAndStop(L::board::startPage);
            });
    }
}

namespace {

// Each board's three controls, checked at install.
struct BoardControls {
    content::Control start, next, previous;
};
using AllBoardControls = std::vector<BoardControls>;

// What entering a page does: the start page wires the start control; the
// speech page wires the next control and starts the narration; later pages
// move the narration to their label; one page wires the previous control.
void enterPage(clips::Stage& stage, const AllBoardControls& controls, clips::ClipHandle self, int page) {
    namespace B = L::board;
    const int lesson = lessonOf(self, N::board);
    if (lesson == 0) return;
    const auto& b = L::boards[lesson - 1];
    const auto& control = controls[lesson - 1];
    clips::Stage* s = &stage;
    const std::string board = N::board(lesson);
    const std::string narration = N::narration(b.narration);
    // Once its stage has begun to close, a board's controls do nothing: a
    // page turned then would start speech that nothing silences once the
    // board is gone.
    const std::string stagePath = N::stage(lesson);
    auto closing = [s, stagePath] {
        const clips::Clip* c = s->at(stagePath).get();
        return !c || c->frame() >= L::stage::closingFirst;
    };
    auto stepForward = [s, board, closing] {
        if (!closing()) s->at(board).nextFrame();
    };
    self.stop();
    if (page == B::startPage) control.start.onClick(stepForward);
    if (page == B::speechPage) {
        control.next.onClick(stepForward);
        stage.at(narration).gotoAndPlay(L::narration::start);
    }
    if (page >= B::firstLabelledPage && page <= b.pages)
        stage.at(narration).gotoAndPlay(b.pageLabels[page - B::firstLabelledPage]);
    if (page == b.prevWiredOn)
        control.previous.onClick([s, board, closing] {
            if (!closing()) s->at(board).prevFrame();
        });
    // The last board wires its next control once more on its last page,
    // which the key makes a wiring once.
    if (lesson == int(L::boards.size()) && page == b.pages) control.next.onClick(stepForward);
}

}  // namespace

void installBoards(clips::Stage& stage) {
    const content::Installer in(stage, "grammar.boards");
    auto controls = std::make_shared<AllBoardControls>();
    for (const auto& b : L::boards) {
        const std::string board = N::board(b.lesson);
        controls->push_back({in.control(board + "." + std::string(N::boardStart), "first page"),
                             in.control(board + "." + std::string(N::boardNext), "next page"),
                             in.control(board + "." + std::string(N::boardPrevious), "previous page")});
    }
    clips::Stage* s = &stage;
    for (const auto& b : L::boards)
        for (int page = 1; page <= b.pages; ++page)
            in.onFrame(N::board(b.lesson), page, "page " + std::to_string(page),
                       [s, controls, page](clips::ClipHandle self) { enterPage(*s, *controls, self, page); });
}

}  // namespace grammar
