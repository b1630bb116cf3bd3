/*
 * Measures a window by SDL's own record or by asking the X server, and probes for a window
 * manager. Failed X queries about size end in SDL's size.
 */
#include "platform/sdl/WindowSize.h"

#include <SDL_syswm.h>

#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace sdl {

WindowUnits reportedSize(SDL_Window* window) {
    WindowUnits u;
    SDL_GetWindowSize(window, &u.width, &u.height);
    return u;
}

WindowUnits realSize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout; the query fails unless it is set first.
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

bool windowManagerRuns() {
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return true;
    // A connection of its own, closed below; it leaves SDL's untouched.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return true;
    // A window manager that follows the desktop conventions names its own
    // window on the root window.
    bool runs = false;
    // True means look up only: None tells that no client ever named this atom, so nothing runs.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        // Success also comes back for a property that is absent, so type and count decide.
        if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                               &count, &left, &data) == Success)
            runs = type == XA_WINDOW && count == 1;
        if (data) XFree(data);
    }
    XCloseDisplay(display);
    return runs;
#else
    return true;
#endif
}

}  // namespace sdl
