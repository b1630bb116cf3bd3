#pragma once
// The manifest's text cut into its top level and its symbols without
// parsing either, so that each symbol's text can be parsed apart from the
// others, on a thread of its own. Only for text that a JSON parser checks
// afterwards: the cut follows strings and brackets and nothing more, and
// gives up on anything a manifest written by the content compiler never
// holds.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct ManifestParts {
    std::string top;                        // the manifest with an empty list of symbols
    std::vector<std::string_view> symbols;  // each symbol's text, in order, within the text cut
};

// Empty when the text is not one object holding one "symbols" list.
std::optional<ManifestParts> splitManifest(std::string_view text);

}  // namespace content
