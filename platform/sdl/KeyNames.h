#pragma once
// The names that key handlers see ("back", "escape", "space", "a", "left"):
// the same words a script uses, so that a handler reads one vocabulary on a
// real screen and under the driver.

#include <SDL.h>

#include <string>

namespace sdl {

std::string keyName(SDL_Keycode key);

}  // namespace sdl
