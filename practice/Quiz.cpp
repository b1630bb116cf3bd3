#include "practice/Quiz.h"

#include "content/Layouts.h"
#include "content/Names.h"
#include "content/SharedActions.h"

namespace practice {

namespace N = content::names;
namespace Q = content::layout::quiz;

Quiz::Quiz(clips::Stage& stage) : stage_(stage) {}

void Quiz::install() {
    clips::Stage* s = &stage_;
    content::bindAt(stage_, N::quizPanel, Q::rest, [](clips::ClipHandle self) { self.stop(); });
    content::bindAt(stage_, N::quizPanel, Q::open, [s](clips::ClipHandle self) {
        const std::string exit(N::quizExit);
        content::wireHoverControl(*s, exit);
        content::wireClick(*s, exit, [s] { s->at(N::quizPanel).gotoAndPlay(Q::closingFirst); });
        self.stop();
    });
    for (int page = 1; page <= Q::pages; ++page)
        content::bindAt(stage_, N::quizPages, page, [this, page](clips::ClipHandle) { enterPage(page); });
}

// Every entry re-assigns the key and re-wires the item's controls (wiring
// again is wiring once) and resets the verdict, so none carries over.
void Quiz::enterPage(int page) {
    clips::Stage* s = &stage_;
    const int item = Q::itemOnPage[page - 1];
    if (item) stage_.at(N::quizPages).stop();
    stage_.at(N::verdict).gotoAndStop("n");
    if (page == 1) content::wireClick(stage_, std::string(N::quizNext), [s] { s->at(N::quizPages).nextFrame(); });
    if (page == 2) content::wireClick(stage_, std::string(N::quizPrevious), [s] { s->at(N::quizPages).prevFrame(); });
    if (!item) return;
    const auto& texts = stage_.library().texts;
    const auto key = texts.find(N::answerKey(item));
    answers_[item] = key == texts.end() ? std::string() : key->second;
    content::wireClick(stage_, N::quizCheck(item), [this, item] { check(item); });
    content::wireClick(stage_, N::quizShow(item), [this, item] { showAnswer(item); });
}

// Exact equality: case, every space, punctuation and the apostrophe count.
void Quiz::check(int item) {
    const std::string typed = stage_.at(N::quizInput(item)).text();
    stage_.at(N::verdict).gotoAndStop(typed == answers_[item] ? "c" : "w");
}

void Quiz::showAnswer(int item) {
    stage_.at(N::quizAnswer(item)).setText(answers_[item]);
    stage_.at(N::verdict).gotoAndStop("n");
}

}  // namespace practice
