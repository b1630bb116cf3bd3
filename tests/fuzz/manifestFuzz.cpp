// Any bytes as a package manifest: the reader either makes a library that
// passes the tree's shape checks or refuses with a PackageError. Anything
// else escaping, a crash, a sanitizer report or a hang is a finding, and so
// is a library read in parts that differs from the one read whole.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "content/ManifestJson.h"
#include "content/PackageError.h"
#include "content/TreeCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto inParts = content::libraryFromText(std::string_view(reinterpret_cast<const char*>(data), size));
    nlohmann::json manifest;
    try {
        manifest = nlohmann::json::parse(data, data + size);
    } catch (const nlohmann::json::exception&) {
        if (inParts) std::abort();  // read in parts what is not even JSON
        return 0;                   // not JSON, or a number past a double: the loader says so
    }
    std::optional<clips::Library> library;
    try {
        library = content::libraryFromJson(manifest);
    } catch (const content::PackageError&) {
        if (inParts) std::abort();  // read in parts what the whole reading refuses
        return 0;
    }
    if (inParts && content::libraryToJson(*inParts) != content::libraryToJson(*library)) std::abort();
    try {
        content::checkTree(*library);
    } catch (const content::PackageError&) {}
    return 0;
}
