#pragma once
// The countdown inside the pause selector: played from a pause label to its
// stop frame, it then makes the strip play on by one page.

#include "platform/clips/Stage.h"

namespace conversation {

void installAutoAdvance(clips::Stage& stage);

}  // namespace conversation
