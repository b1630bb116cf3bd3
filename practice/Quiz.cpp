/*
 * Runs the quiz panel through handlers on its clips. Installing looks up the controls and hooks
 * the frames; entering an item's page loads its key and wires its controls; a check or a shown
 * answer then sets verdict, hint and mark. No score is stored: it is recounted from the labels of
 * the marks. Installing must come before any page is entered, since the entries use the controls
 * it found.
 */
#include "practice/Quiz.h"

#include <algorithm>
#include <array>
#include <vector>

#include "content/Installer.h"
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
    // Were pages 4 and 8 the ones without an item, page 3 would give 0, page 5 would give 1 and
    // page 9 would give 2. The result indexes showScore()'s arrays, so at most two such pages may
    // come before an item.
    int group = 0;
    for (int p = 1; p <= page; ++p)
        if (!Q::itemOnPage[std::size_t(p - 1)]) ++group;
    return group;
}

std::string quoted(const std::string& s) { return "\u201c" + s + "\u201d"; }

// "“A”", "“A” and “B”", "“A”, “B” and “C”".
std::string listOf(const std::vector<std::string>& names) {
    std::string s;
    // The first name is tested before the last, so a single name, which is both, gets no "and".
    for (std::size_t k = 0; k < names.size(); ++k)
        s += (k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + quoted(names[k]);
    return s;
}

}  // namespace

Quiz::Quiz(clips::Stage& stage) : stage_(stage) {}

void Quiz::install() {
    const content::Installer in(stage_, "practice.quiz");
    clips::Stage* s = &stage_;
    // Only bundled here; the panel's open frame runs it, so the exit is wired anew at each
    // opening.
    const content::Wiring exit = content::together({
        in.playOnHover(N::quizExit),
        in.onClick(N::quizExit, "close the quiz", [s] { s->at(N::quizPanel).gotoAndPlay(Q::closingFirst); }),
    });
    in.onFrame(N::quizPanel, Q::rest, "rest", [](clips::ClipHandle self) { self.stop(); });
    in.onFrame(N::quizPanel, Q::open, "open: wire the exit", [exit](clips::ClipHandle self) {
        exit();
        self.stop();
    });
    next_ = in.control(N::quizNext, "next page");
    previous_ = in.control(N::quizPrevious, "previous page");
    for (int item : Q::itemOnPage) {
        // Zero stands for a page without an item, which has nothing to check or show.
        if (!item) continue;
        checks_[item] = in.control(N::quizCheck(item), "check item " + std::to_string(item));
        shows_[item] = in.control(N::quizShow(item), "show item " + std::to_string(item) + "'s answer");
    }
    // These handlers keep this object's address, so it must stay in place for as long as the stage
    // can run them.
    for (int page = 1; page <= Q::pages; ++page)
        in.onFrame(N::quizPages, page, "page " + std::to_string(page),
                   [this, page](clips::ClipHandle) { enterPage(page); });
}

std::string Quiz::text(const std::string& key) const {
    const auto& texts = stage_.library().texts;
    const auto it = texts.find(key);
    // An unknown key reads as empty text instead of failing.
    return it == texts.end() ? std::string() : it->second;
}

// Every entry re-assigns the key and re-wires the item's controls (wiring
// again is wiring once) and resets the verdict and the hint, so neither
// carries over.
void Quiz::enterPage(int page) {
    clips::Stage* s = &stage_;
    const int item = Q::itemOnPage[page - 1];
    if (item) stage_.at(N::quizPages).stop();
    stage_.at(N::verdict).gotoAndStop(Q::verdictNone);
    stage_.at(N::quizHint).setText("");
    if (page == Q::wiresNext) next_.onClick([s] { s->at(N::quizPages).nextFrame(); });
    if (page == Q::wiresPrevious) previous_.onClick([s] { s->at(N::quizPages).prevFrame(); });
    // Comes before the return below, so pages without an item show the score too.
    showScore();
    if (!item) return;
    // Must be set before check() or showAnswer() runs for the item: reading a missing entry there
    // would create an empty key.
    answers_[item] = text(N::answerKey(item));
    checks_[item].onClick([this, item] { check(item); });
    shows_[item].onClick([this, item] { showAnswer(item); });
}

// Exact equality: case, every space, punctuation and the apostrophe count.
void Quiz::check(int item) {
    const std::string typed = stage_.at(N::quizInput(item)).text();
    const bool right = typed == answers_[item];
    stage_.at(N::verdict).gotoAndStop(right ? Q::verdictRight : Q::verdictWrong);
    // hintFor() is asked only when the texts differ; for equal ones it would have nothing to name.
    stage_.at(N::quizHint).setText(right ? "" : hintFor(typed, answers_[item], text(N::quizLesson(item))));
    markFirst(item, right);
}

void Quiz::showAnswer(int item) {
    stage_.at(N::quizAnswer(item)).setText(answers_[item]);
    stage_.at(N::verdict).gotoAndStop(Q::verdictNone);
    stage_.at(N::quizHint).setText("");
    // Seeing the answer first counts as a miss. A right check afterwards still shows the right
    // verdict, but the mark stays.
    markFirst(item, false);
}

void Quiz::markFirst(int item, bool right) {
    const auto mark = stage_.at(N::quizMark(item));
    // A mark leaves its open label once, which is what makes only the first result count. The
    // score depends on the marks alone, so it needs no recount when this returns.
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
        // Counts every item of the group, marked or not: 4 right, 2 missed and 3 still open read
        // "4 of 9 right."
        ++asked[std::size_t(g)];
        const std::string state = stage_.at(N::quizMark(item)).currentLabel();
        if (state == Q::markRight) {
            ++right[std::size_t(g)];
            ++total;
        } else if (state == Q::markMissed) {
            auto& lessons = revisit[std::size_t(g)];
            const std::string lesson = text(N::quizLesson(item));
            // Several missed items may share a lesson; it is named once, in the order of the
            // pages.
            if (std::find(lessons.begin(), lessons.end(), lesson) == lessons.end()) lessons.push_back(lesson);
        }
    }
    stage_.at(N::quizScore).setText(std::to_string(total) + " of " + std::to_string(items) + " right");
    std::string lines;
    for (int g = 0; g < groups; ++g) {
        const auto k = std::size_t(g);
        // Groups count from 0 here but from 1 in their names; a blank line parts each from the one
        // before.
        lines += (g ? "\n\n" : "") + text(N::quizGroup(g + 1)) + ": " + std::to_string(right[k]) + " of " +
                 std::to_string(asked[k]) + " right.";
        if (!revisit[k].empty()) lines += " Look again at " + listOf(revisit[k]) + ".";
    }
    stage_.at(N::quizResult).setText(lines);
}

}  // namespace practice
