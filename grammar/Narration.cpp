#include "grammar/Narration.h"

#include "content/Installer.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "content/SharedActions.h"

namespace grammar {

namespace N = content::names;
namespace L = content::layout;

void silenceNarration(clips::Stage& stage) {
    for (auto clip : N::narrationClips) stage.at(N::narration(clip)).gotoAndStop(L::narration::rest);
}

namespace {

// A page-advance frame steps the board forward; the board's page action
// then moves the narration on to that page's label. An absent board (its
// stage or the menu closed) makes the step do nothing.
void installClip(const content::Installer& in, std::string_view clip, int board, int finalStop,
                 const std::vector<int>& advance) {
    clips::Stage* s = &in.stage();
    const std::string path = N::narration(clip);
    in.onFrame(path, L::narration::rest, "rest", [](clips::ClipHandle self) { self.stop(); });
    const std::string boardPath = N::board(board);
    for (int frame : advance)
        in.onFrame(path, frame, "turn board " + std::to_string(board) + "'s page",
                   [s, boardPath](clips::ClipHandle) { s->at(boardPath).nextFrame(); });
    in.onFrame(path, finalStop, "end", [](clips::ClipHandle self) { self.stop(); });
}

}  // namespace

void installNarration(clips::Stage& stage) {
    const content::Installer in(stage, "grammar.narration");
    for (const auto& b : L::boards) {
        std::vector<int> advance(b.advance.begin(), b.advance.begin() + (b.pages - 2));
        installClip(in, b.narration, b.lesson, b.finalStop, advance);
    }
    for (const auto& spare : L::spareNarrations) {
        std::vector<int> advance;
        for (int f : spare.advance)
            if (f) advance.push_back(f);
        installClip(in, spare.clip, L::spareNarrationsBoard, spare.finalStop, advance);
    }
}

}  // namespace grammar
