#pragma once
// The vocabulary panel: ten lesson blocks, each resting closed on its
// labelled frame, opening to its open stop frame and closing back to its
// own rest frame; the open page's entries scroll when they are more than
// it holds.

#include "platform/clips/Stage.h"

namespace conversation {

void installVocabularyPanel(clips::Stage& stage);

}  // namespace conversation
