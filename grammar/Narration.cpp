#include "grammar/Narration.h"

#include "content/Layouts.h"
#include "content/Names.h"
#include "content/SharedActions.h"

namespace grammar {

namespace N = content::names;
namespace L = content::layout;

void silenceNarration(clips::Stage& stage) {
    for (auto clip : N::narrationClips) stage.at(N::narration(clip)).gotoAndStop(1);
}

namespace {

// A page-advance frame steps the board forward; the board's page action
// then moves the narration on to that page's label. An absent board (its
// stage or the menu closed) makes the step do nothing.
void installClip(clips::Stage& stage, std::string_view clip, int board, int finalStop, const std::vector<int>& advance) {
    clips::Stage* s = &stage;
    const std::string path = N::narration(clip);
    content::bindAt(stage, path, 1, [](clips::ClipHandle self) { self.stop(); });
    const std::string boardPath = N::board(board);
    for (int frame : advance)
        content::bindAt(stage, path, frame, [s, boardPath](clips::ClipHandle) { s->at(boardPath).nextFrame(); });
    content::bindAt(stage, path, finalStop, [](clips::ClipHandle self) { self.stop(); });
}

}  // namespace

void installNarration(clips::Stage& stage) {
    for (const auto& b : L::boards) {
        std::vector<int> advance(b.advance.begin(), b.advance.begin() + (b.pages - 2));
        installClip(stage, b.narration, b.lesson, b.finalStop, advance);
    }
    for (const auto& spare : L::spareNarrations) {
        std::vector<int> advance;
        for (int f : spare.advance)
            if (f) advance.push_back(f);
        installClip(stage, spare.clip, 4, spare.finalStop, advance);
    }
}

}  // namespace grammar
