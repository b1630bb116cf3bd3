#pragma once
// The grammar narration: eight clips whose speech turns their boards'
// pages at fixed frames, and the shared action that silences them all.

#include "platform/clips/Stage.h"

namespace grammar {

void silenceNarration(clips::Stage& stage);
void installNarration(clips::Stage& stage);

}  // namespace grammar
