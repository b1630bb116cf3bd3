/*
 * Finds a sentence's label frame and its closing cue, or nothing when either is missing.
 */
#include "content/Sentences.h"

#include <algorithm>

#include "content/Layouts.h"

namespace content {

std::optional<SentenceSpan> sentenceSpan(const clips::Symbol& track, int page) {
    auto label = track.frameOfLabel(layout::sentenceLabel(page));
    const std::vector<int>* cues = track.marked(layout::cueMark);
    if (!label || !cues) return std::nullopt;
    int cue = 0;
    // Keeps the smallest cue past the label, so the list need not be sorted.
    for (int f : *cues)
        if (f > *label && (cue == 0 || f < cue)) cue = f;
    if (cue == 0) return std::nullopt;
    return SentenceSpan{*label, cue};
}

}  // namespace content
