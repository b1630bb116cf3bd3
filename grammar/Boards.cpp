#include "grammar/Boards.h"

#include "content/Layouts.h"
#include "content/Names.h"
#include "content/SharedActions.h"
#include "grammar/Narration.h"

namespace grammar {

namespace N = content::names;
namespace L = content::layout;

namespace {

// The lesson number that a stage's or board's instance name ends in; the
// six may share their symbols, so actions ask their own clip.
int lessonOf(const clips::ClipHandle& self, std::string_view prefix) {
    const clips::Clip* clip = self.get();
    if (!clip || clip->instanceName().rfind(prefix, 0) != 0) return 0;
    const std::string digits = clip->instanceName().substr(prefix.size());
    if (digits.size() != 1 || digits[0] < '1' || digits[0] > '6') return 0;
    return digits[0] - '0';
}

}  // namespace

void installStages(clips::Stage& stage) {
    clips::Stage* s = &stage;
    namespace S = L::stage;
    for (const auto& b : L::boards) {
        const std::string path = N::stage(b.lesson);
        content::bindAt(stage, path, S::closed, [](clips::ClipHandle self) { self.stop(); });
        content::bindAt(stage, path, S::openingFirst, [s](clips::ClipHandle) { silenceNarration(*s); });
        content::bindAt(stage, path, S::open, [](clips::ClipHandle self) { self.stop(); });
        // Lessons 1 and 4 reset their board one frame into the closing run.
        for (int reset : {S::closingFirst, S::closingFirst + 1})
            content::bindAt(stage, path, reset, [s, reset](clips::ClipHandle self) {
                const int lesson = lessonOf(self, "stageg");
                const int due = (lesson == 1 || lesson == 4) ? S::closingFirst + 1 : S::closingFirst;
                if (lesson == 0 || reset != due) return;
                silenceNarration(*s);
                s->at(N::board(lesson)).gotoAndStop(1);
            });
    }
}

namespace {

// What entering a page does: page 1 wires the start control; page 2 wires
// the next control and starts the speech; later pages move the speech to
// their label; one page wires the previous control.
void enterPage(clips::Stage& stage, clips::ClipHandle self, int page) {
    const int lesson = lessonOf(self, "gramar");
    if (lesson == 0) return;
    const auto& b = L::boards[lesson - 1];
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
    if (page == 1) content::wireClick(stage, board + "." + std::string(N::boardStart), stepForward);
    if (page == 2) {
        content::wireClick(stage, board + "." + std::string(N::boardNext), stepForward);
        stage.at(narration).gotoAndPlay(2);
    }
    if (page >= 3 && page <= b.pages) stage.at(narration).gotoAndPlay(b.pageLabels[page - 3]);
    if (page == b.prevWiredOn)
        content::wireClick(stage, board + "." + std::string(N::boardPrevious), [s, board, closing] {
            if (!closing()) s->at(board).prevFrame();
        });
    // The last board wires its next control once more on its last page,
    // which the key makes a wiring once.
    if (lesson == 6 && page == b.pages) content::wireClick(stage, board + "." + std::string(N::boardNext), stepForward);
}

}  // namespace

void installBoards(clips::Stage& stage) {
    clips::Stage* s = &stage;
    for (const auto& b : L::boards)
        for (int page = 1; page <= b.pages; ++page)
            content::bindAt(stage, N::board(b.lesson), page, [s, page](clips::ClipHandle self) { enterPage(*s, self, page); });
}

}  // namespace grammar
