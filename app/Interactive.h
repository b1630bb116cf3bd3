#pragma once
// The course on a real screen, with sound and microphone.

#include <memory>

#include "app/CommandLine.h"
#include "platform/clips/Library.h"

namespace app {

int runInteractive(std::shared_ptr<const clips::Library> library, const CommandLine& line);

}  // namespace app
