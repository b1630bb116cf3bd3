#pragma once
// The words of a take's sentence, marked heard or not heard under the strip
// once the recogniser has listened to the take. Until then, and after the
// take is forgotten, the words carry no mark: a hint that comes when it
// comes and never holds anything up.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/clips/Stage.h"
#include "recognition/Recognitions.h"

namespace recognition {

// Marks each word of sentence `page` by its verdict (the marks clip shows
// that page); a word without a verdict stays unmarked.
void drawWordsHeard(clips::Stage& stage, int page, const std::vector<Heard>& verdicts);
// Every mark empty.
void clearWordsHeard(clips::Stage& stage);

// One take at a time: its words are marked once they have been heard.
class WordsHeard {
public:
    WordsHeard(clips::Stage& stage, Recognitions& recognitions) : stage_(stage), recognitions_(recognitions) {}

    // The recogniser starts loading its model.
    void prepare() { recognitions_.prepare(); }
    // A take of sentence `page` has ended: its words go to the recogniser.
    void listen(int page, std::vector<float> take);
    // Draws the verdicts if they have come, and shows the marks only while
    // the strip is shown; called on every tick.
    void poll();
    // Forgets the take; the words lose their marks.
    void clear();

private:
    // The clip at `path`, kept in `handle` from tick to tick and found again
    // only once it is gone (poll() runs every tick: no walk of the path).
    clips::ClipHandle kept(clips::ClipHandle& handle, std::string_view path);

    clips::Stage& stage_;
    Recognitions& recognitions_;
    clips::ClipHandle marks_, strip_;
    std::optional<Recognitions::Ticket> ticket_;
    int page_ = 0;
};

}  // namespace recognition
