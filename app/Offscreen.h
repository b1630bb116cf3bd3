#pragma once
// The renderer behind the driver's `tap` and `screenshot`.

#include "app/ScriptDriver.h"

namespace app {

ScriptDriver::OffscreenFactory offscreenFactory();

}  // namespace app
