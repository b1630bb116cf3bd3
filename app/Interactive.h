#pragma once
// The course on a real screen, with sound and microphone.

#include <functional>
#include <memory>

#include "app/CommandLine.h"
#include "platform/clips/Library.h"

namespace app {

// Reads and checks the package; throws content::PackageError.
using PackageLoader = std::function<std::shared_ptr<const clips::Library>()>;

// Runs `load` on a thread of its own while SDL's video starts on this one
// (the two take tens of milliseconds each and share nothing), then runs the
// course. A package error is thrown on before anything is shown, and before
// a missing display is reported.
int runInteractive(const PackageLoader& load, const CommandLine& line);

}  // namespace app
