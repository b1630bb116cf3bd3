#include "practice/Quiz.h"

#include <algorithm>
#include <array>
#include <vector>

#include "content/Layouts.h"
#include "content/Names.h"
#include "content/SharedActions.h"
#include "practice/QuizHint.h"

namespace practice {

namespace N = content::names;
namespace Q = content::layout::quiz;

namespace {

constexpr int groups = 3;

// The group (0 … 2) of the item on `page`: each page without an item heads
// the group after it.
int groupOfPage(int page) {
    int group = 0;
    for (int p = 1; p <= page; ++p)
        if (!Q::itemOnPage[std::size_t(p - 1)]) ++group;
    return group;
}

std::string quoted(const std::string& s) { return "\u201c" + s + "\u201d"; }

// "“A”", "“A” and “B”", "“A”, “B” and “C”".
std::string listOf(const std::vector<std::string>& names) {
    std::string s;
    for (std::size_t k = 0; k < names.size(); ++k)
        s += (k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + quoted(names[k]);
    return s;
}

}  // namespace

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

std::string Quiz::text(const std::string& key) const {
    const auto& texts = stage_.library().texts;
    const auto it = texts.find(key);
    return it == texts.end() ? std::string() : it->second;
}

// Every entry re-assigns the key and re-wires the item's controls (wiring
// again is wiring once) and resets the verdict and the hint, so neither
// carries over.
void Quiz::enterPage(int page) {
    clips::Stage* s = &stage_;
    const int item = Q::itemOnPage[page - 1];
    if (item) stage_.at(N::quizPages).stop();
    stage_.at(N::verdict).gotoAndStop("n");
    stage_.at(N::quizHint).setText("");
    if (page == 1) content::wireClick(stage_, std::string(N::quizNext), [s] { s->at(N::quizPages).nextFrame(); });
    if (page == 2) content::wireClick(stage_, std::string(N::quizPrevious), [s] { s->at(N::quizPages).prevFrame(); });
    showScore();
    if (!item) return;
    answers_[item] = text(N::answerKey(item));
    content::wireClick(stage_, N::quizCheck(item), [this, item] { check(item); });
    content::wireClick(stage_, N::quizShow(item), [this, item] { showAnswer(item); });
}

// Exact equality: case, every space, punctuation and the apostrophe count.
void Quiz::check(int item) {
    const std::string typed = stage_.at(N::quizInput(item)).text();
    const bool right = typed == answers_[item];
    stage_.at(N::verdict).gotoAndStop(right ? "c" : "w");
    stage_.at(N::quizHint).setText(right ? "" : hintFor(typed, answers_[item], text(N::quizLesson(item))));
    markFirst(item, right);
}

void Quiz::showAnswer(int item) {
    stage_.at(N::quizAnswer(item)).setText(answers_[item]);
    stage_.at(N::verdict).gotoAndStop("n");
    stage_.at(N::quizHint).setText("");
    markFirst(item, false);
}

void Quiz::markFirst(int item, bool right) {
    const auto mark = stage_.at(N::quizMark(item));
    if (mark.currentLabel() != Q::markOpen) return;
    mark.gotoAndStop(right ? Q::markRight : Q::markMissed);
    showScore();
}

// The count so far on every page; on the last page, a line per group with
// the grammar lessons of the items it missed.
void Quiz::showScore() {
    std::array<int, groups> right{}, asked{};
    std::array<std::vector<std::string>, groups> revisit;
    int total = 0, items = 0;
    for (int page = 1; page <= Q::pages; ++page) {
        const int item = Q::itemOnPage[std::size_t(page - 1)];
        if (!item) continue;
        const int g = groupOfPage(page);
        ++items;
        ++asked[std::size_t(g)];
        const std::string state = stage_.at(N::quizMark(item)).currentLabel();
        if (state == Q::markRight) {
            ++right[std::size_t(g)];
            ++total;
        } else if (state == Q::markMissed) {
            auto& lessons = revisit[std::size_t(g)];
            const std::string lesson = text(N::quizLesson(item));
            if (std::find(lessons.begin(), lessons.end(), lesson) == lessons.end()) lessons.push_back(lesson);
        }
    }
    stage_.at(N::quizScore).setText(std::to_string(total) + " of " + std::to_string(items) + " right");
    std::string lines;
    for (int g = 0; g < groups; ++g) {
        const auto k = std::size_t(g);
        lines += (g ? "\n\n" : "") + text(N::quizGroup(g + 1)) + ": " + std::to_string(right[k]) + " of " +
                 std::to_string(asked[k]) + " right.";
        if (!revisit[k].empty()) lines += " Look again at " + listOf(revisit[k]) + ".";
    }
    stage_.at(N::quizResult).setText(lines);
}

}  // namespace practice
