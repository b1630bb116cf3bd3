#include "platform/sdl/KeyNames.h"

#include <cctype>

namespace sdl {

std::string keyName(SDL_Keycode key) {
    // SDL names the hardware Back key "AC Back"; handlers know it as "back".
    if (key == SDLK_AC_BACK) return "back";
    std::string name = SDL_GetKeyName(key);
    if (name.empty()) return "unknown";
    for (char& c : name) {
        const auto u = static_cast<unsigned char>(c);
        c = u == ' ' ? '-' : static_cast<char>(std::tolower(u));
    }
    return name;
}

}  // namespace sdl
