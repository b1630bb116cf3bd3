/*
 * Cuts a dotted path into views of the caller's text, which must outlive them.
 */
#include "platform/clips/ClipPath.h"

namespace clips {

std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // With `<=`, a trailing dot still yields its empty part: "a." gives "a", "".
    while (start <= path.size()) {
        std::size_t dot = path.find('.', start);
        if (dot == std::string_view::npos) dot = path.size();
        parts.push_back(path.substr(start, dot - start));
        start = dot + 1;
    }
    return parts;
}

}  // namespace clips
