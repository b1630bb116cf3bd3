#pragma once
// Where each sentence lies on its sound track: from its label to the first
// cue frame after it.

#include <optional>

#include "platform/clips/Symbol.h"

namespace content {

struct SentenceSpan {
    int labelFrame = 0;  // where its speech begins
    int cueFrame = 0;    // where the track stops itself after it
};

// The span of sentence `page` on `track`, the symbol of that page's track.
std::optional<SentenceSpan> sentenceSpan(const clips::Symbol& track, int page);

}  // namespace content
