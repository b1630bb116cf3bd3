// Any bytes as a package manifest: the reader either makes a library that
// passes the tree's shape checks or refuses with a PackageError. Anything
// else escaping, a crash, a sanitizer report or a hang is a finding.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "content/ManifestJson.h"
#include "content/PackageError.h"
#include "content/TreeCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json manifest;
    try {
        manifest = nlohmann::json::parse(data, data + size);
    } catch (const nlohmann::json::exception&) {
        return 0;  // not JSON, or a number past a double: the loader says so
    }
    try {
        const clips::Library library = content::libraryFromJson(manifest);
        content::checkTree(library);
    } catch (const content::PackageError&) {}
    return 0;
}
