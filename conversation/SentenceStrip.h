#pragma once
// Entering a sentence page sets the title and the vocabulary page on a
// lesson's first and last page, stops the strip, silences the other tracks,
// starts the page's sentence on its track and shows its speaker.

#include "platform/clips/Stage.h"

namespace conversation {

void installSentenceStrip(clips::Stage& stage);
// The pages whose entry sends the title clip to their lesson.
bool pageSetsTitle(int page);

}  // namespace conversation
