#pragma once
// Checks that a library holds the clip tree the course addresses: every
// clip of the clip table, placed, labelled and laid out as it says.

#include <optional>
#include <string_view>

#include "platform/clips/Library.h"

namespace content {

// Throws PackageError (symbol and what) at the first difference.
void checkTree(const clips::Library& library);

// Where a path leads without making any clip: the symbol placed at the end
// of the path and the element that places it (null for the root). A `*`
// segment takes the first element through which the rest resolves.
struct Placed {
    int symbol = -1;
    const clips::Element* element = nullptr;
    const clips::Symbol* parent = nullptr;
};
std::optional<Placed> resolveStatic(const clips::Library& library, std::string_view path);

// The symbol index at a path, for binding frame actions.
std::optional<int> symbolAt(const clips::Library& library, std::string_view path);

}  // namespace content
