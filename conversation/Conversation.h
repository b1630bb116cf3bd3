#pragma once
// The conversation lessons: the sentence strip and its pages, the four
// sound tracks and their cue stops, the auto-advance countdown, the lesson
// menu with its catalogue, the lesson title and heading, and the
// vocabulary panel.

#include "platform/clips/Stage.h"

namespace conversation {

void install(clips::Stage& stage);

}  // namespace conversation
