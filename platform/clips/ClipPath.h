#pragma once
// Clip paths: instance names joined by dots from the root clip; a segment
// `*` stands for any one child.

#include <string_view>
#include <vector>

namespace clips {

// The path's segments, empty ones kept (a stray dot resolves to nothing).
std::vector<std::string_view> splitPath(std::string_view path);

}  // namespace clips
