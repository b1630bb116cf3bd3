#pragma once
// What a library's tree can make before any clip is made: no symbol that
// contains itself, no deeper nesting than limits::maxNesting, and no more
// live clips at once than limits::maxLiveClips.

#include "platform/clips/Library.h"

namespace content {

// Throws PackageError (file manifest.json, the symbol and what) on a cycle
// or a tree past the bounds.
void checkTreeShape(const clips::Library& library);

}  // namespace content
