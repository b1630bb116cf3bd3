#pragma once
// The grammar section: the topic menu with its six tabs, the stages that
// the tabs open and close, the boards and their narration clips.

#include "platform/clips/Stage.h"

namespace grammar {

void install(clips::Stage& stage);

}  // namespace grammar
