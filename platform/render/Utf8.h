#pragma once
// Byte offsets that step by whole code points, so that the caret never
// lands inside a multi-byte character.

#include <cstddef>
#include <string>
#include <string_view>

namespace render::utf8 {

// The start of the code point before `at` (0 stays 0).
std::size_t previous(std::string_view text, std::size_t at);
// The end of the code point that starts at `at` (the end stays the end).
std::size_t next(std::string_view text, std::size_t at);
// `at` moved back onto the start of the code point that holds it.
std::size_t boundaryAtOrBefore(std::string_view text, std::size_t at);
// The text with every malformed sequence replaced by U+FFFD, so that what is
// shown and edited is always well-formed; well-formed text comes back as is.
std::string sanitized(std::string_view text);

}  // namespace render::utf8
