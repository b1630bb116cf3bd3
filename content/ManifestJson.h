#pragma once
// The manifest's JSON form of symbols and sounds, both ways.

#include <nlohmann/json.hpp>

#include "platform/clips/Library.h"

namespace content {

nlohmann::json libraryToJson(const clips::Library& library);
// Throws PackageError (file `manifest.json`) on a bad form or reference.
clips::Library libraryFromJson(const nlohmann::json& manifest);

}  // namespace content
