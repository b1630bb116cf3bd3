#pragma once
// The stages that show and hide the boards, and the boards' pages, which
// move the narration to the speech of the page shown.

#include "platform/clips/Stage.h"

namespace grammar {

void installStages(clips::Stage& stage);
void installBoards(clips::Stage& stage);

}  // namespace grammar
