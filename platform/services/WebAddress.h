#pragma once
// What the browser may be given: an http or https address with a host and no
// spaces or control characters. Anything else (file:, javascript:, a bare
// path) could run or reveal something on the device, so every browser
// service refuses it.

#include <cctype>
#include <string_view>

namespace services {

inline bool isWebAddress(std::string_view url) {
    // Schemes are case-insensitive ("HTTPS://" is the same address).
    auto startsWithNoCase = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    std::size_t hostAt = 0;
    if (startsWithNoCase("http://")) hostAt = 7;
    else if (startsWithNoCase("https://")) hostAt = 8;
    else return false;
    if (url.size() == hostAt || url[hostAt] == '/') return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

}  // namespace services
