#pragma once
// The course's one UTF-8 codec: byte offsets that step by whole code points
// (so that the caret never lands inside a multi-byte character), decoding
// one code point, and encoding one.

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

// The code point that starts at `at` and its length in bytes; length 0 when
// the bytes there are malformed (overlong, a surrogate, past U+10FFFF, cut).
struct Decoded {
    char32_t code = 0;
    std::size_t length = 0;
};
Decoded decode(std::string_view text, std::size_t at);
// Appends the UTF-8 form of `code`; false (and nothing appended) for a
// surrogate or a value past U+10FFFF.
bool append(std::string& out, char32_t code);

}  // namespace render::utf8
