#include "platform/sdl/WindowSize.h"

#include <SDL_syswm.h>

namespace sdl {

WindowUnits reportedSize(SDL_Window* window) {
    WindowUnits u;
    SDL_GetWindowSize(window, &u.width, &u.height);
    return u;
}

WindowUnits realSize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) && attributes.width > 0 &&
            attributes.height > 0)
            return {attributes.width, attributes.height};
    }
#endif
    return reportedSize(window);
}

}  // namespace sdl
