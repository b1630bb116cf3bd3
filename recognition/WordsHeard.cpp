/*
 * Submits a take with its page's sentence and shows the verdicts as marks, one per written word.
 * listen() keeps the ticket and page; poll() later collects the verdicts and draws them on that
 * page. One ticket is held at a time, and clear() forgets it, so verdicts for an earlier take are
 * not drawn.
 */
#include "recognition/WordsHeard.h"

#include <algorithm>

#include "content/Layouts.h"
#include "content/Names.h"

namespace recognition {

namespace N = content::names;
namespace W = content::layout::wordsHeard;

void drawWordsHeard(clips::Stage& stage, int page, const std::vector<Heard>& verdicts) {
    clips::ClipHandle marks = stage.at(N::wordsHeard);
    marks.gotoAndStop(page);
    const int count = marks.get() ? int(marks.get()->children().size()) : 0;
    for (int word = 1; word <= count; ++word) {
        // Marks count from 1 and verdicts from 0: with five marks and three verdicts, marks 4 and
        // 5 become empty.
        const Heard verdict = word <= int(verdicts.size()) ? verdicts[std::size_t(word - 1)] : Heard::NotJudged;
        stage.at(N::wordMark(word))
            .gotoAndStop(verdict == Heard::Yes  ? W::heard
                         : verdict == Heard::No ? W::notHeard
                                                : W::empty);
    }
}

// The marks rest on the first page, every one of them empty.
void clearWordsHeard(clips::Stage& stage) { drawWordsHeard(stage, 1, {}); }

void WordsHeard::listen(int page, std::vector<float> take) {
    // Done before the lookup, so the earlier take's marks go even when this page has no sentence.
    clear();
    const auto& texts = stage_.library().texts;
    const auto text = texts.find(N::sentenceText(page));
    if (text == texts.end()) return;
    page_ = page;
    ticket_ = recognitions_.submit(std::move(take), lineWords(text->second));
}

// The marks show only where the strip does: hidden text has no words to
// underline.
void WordsHeard::poll() {
    clips::ClipHandle marks = kept(marks_, N::wordsHeard);
    const bool stripShown = kept(strip_, N::sentenceStrip).visible();
    if (marks.visible() != stripShown) stripShown ? marks.show() : marks.hide();
    if (!ticket_) return;
    if (auto verdicts = recognitions_.collect(*ticket_)) {
        // collect() hands verdicts out once, so a ticket kept past this point would be asked for
        // in vain.
        ticket_.reset();
        drawWordsHeard(stage_, page_, *verdicts);
    }
}

// Looks the path up again only when the stored handle is no longer present, sparing poll() a
// lookup each time.
clips::ClipHandle WordsHeard::kept(clips::ClipHandle& handle, std::string_view path) {
    if (!handle.present()) handle = stage_.at(path);
    return handle;
}

void WordsHeard::clear() {
    if (ticket_) recognitions_.forget(*ticket_);
    ticket_.reset();
    page_ = 0;
    clearWordsHeard(stage_);
}

}  // namespace recognition
