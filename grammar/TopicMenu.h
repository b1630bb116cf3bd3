#pragma once
// The topic menu: six tabs that open together with every tab after them,
// each opening its paired stage; the close rule; hover; the section exit.

#include "platform/clips/Stage.h"

namespace grammar {

void installTopicMenu(clips::Stage& stage);

}  // namespace grammar
