#pragma once
// The about panel: rests closed on frame 1, opens to frame 17, closes by
// playing on through its closing run back to frame 1.

#include "platform/clips/Stage.h"

namespace shell {

void installAboutPanel(clips::Stage& stage);

}  // namespace shell
