#pragma once
// What the browser may be given: an http or https address with a host and no
// spaces or control characters. Anything else (file:, javascript:, a bare
// path) could run or reveal something on the device, so it is refused.

#include <string_view>

namespace sdl {

bool isWebAddress(std::string_view url);

}  // namespace sdl
