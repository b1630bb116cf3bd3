#pragma once
// The manifest's JSON form of symbols and sounds, both ways.

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "platform/clips/Library.h"

namespace content {

nlohmann::json libraryToJson(const clips::Library& library);
// Throws PackageError (file `manifest.json`) on a bad form or reference.
clips::Library libraryFromJson(const nlohmann::json& manifest);
// The same library read from the manifest's text, its symbols parsed and
// read a few at once. Empty when the text is damaged in any way (or cut
// unlike the content compiler's): reading it whole then names what is wrong.
std::optional<clips::Library> libraryFromText(std::string_view text);

}  // namespace content
