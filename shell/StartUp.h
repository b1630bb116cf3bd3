#pragma once
// The root clip's frame actions: start-up set-up on frame 1, the wiring of
// each control on the frame from which it is present, and the stop on the
// main screen.

#include "platform/clips/Stage.h"
#include "platform/services/Services.h"
#include "shell/Shell.h"

namespace shell {

void installStartUp(clips::Stage& stage, services::Services& services, const Settings& settings);

}  // namespace shell
