/*
 * Accepts a URL only by its scheme, a non-empty start of host and the absence of spaces and
 * control bytes; it does not parse further.
 */
#include "platform/sdl/WebAddress.h"

#include <cctype>

namespace sdl {

namespace {

// Schemes are case-insensitive ("HTTPS://" is the same address).
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool isWebAddress(std::string_view url) {
    std::size_t hostAt = 0;
    if (startsWithNoCase(url, "http://")) hostAt = 7;
    else if (startsWithNoCase(url, "https://")) hostAt = 8;
    else return false;
    if (url.size() == hostAt || url[hostAt] == '/') return false;
    // Unsigned, so bytes from 0x80 up do not compare as negative and pass.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

}  // namespace sdl
