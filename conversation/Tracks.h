#pragma once
// The sound tracks: each rests on frame 1 and stops itself at the cue frame
// that ends a sentence, where the chosen pause, if any, starts the
// countdown.

#include "platform/clips/Stage.h"

namespace conversation {

void installTracks(clips::Stage& stage);

}  // namespace conversation
