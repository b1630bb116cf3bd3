/*
 * Speaks to the X server directly, beside SDL, about one window: it writes and reads the window's
 * state property, maps it, waits for it and clears its queued exposures. The public functions that
 * take a window get the display and window id from x11Of(); without them they report failure, do
 * nothing or, in shownFullScreen(), fall back on SDL's flag. No state is kept here, so the order
 * rests with the caller: set the state while the window is unmapped, map it, then await it.
 */
#include "platform/sdl/FullScreenState.h"

#include <SDL_syswm.h>

#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <poll.h>
#endif

namespace sdl {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
struct X11Window {
    Display* display = nullptr;
    ::Window window = 0;
    explicit operator bool() const { return display != nullptr; }
};

X11Window x11Of(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, so it must be filled in before the call.
    SDL_VERSION(&info.version);
    // info.info is a union: its x11 part means something only when the subsystem is X11. The empty
    // result tests false.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return {info.info.x11.display, info.info.x11.window};
}

Atom atom(Display* display, const char* name) { return XInternAtom(display, name, False); }
#endif

bool sdlFullScreen(SDL_Window* window) {
    // The desktop flag includes the bit of SDL_WINDOW_FULLSCREEN, so a non-zero result covers both
    // kinds of full screen.
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

}  // namespace

bool canSetFullScreenStateBeforeMapping() {
#if defined(SDL_VIDEO_DRIVER_X11)
    // X11 support may be built in while another driver runs, so the running one decides; null
    // means that video is not initialised.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
#else
    return false;
#endif
}

bool setFullScreenStateBeforeMapping(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const X11Window x = x11Of(window);
    if (!x) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x.display, x.window, &attributes) || attributes.map_state != IsUnmapped) return false;
    const Atom fullScreen = atom(x.display, "_NET_WM_STATE_FULLSCREEN");
    // Replaces the whole list of states with this one. Format 32 means an array of C longs to
    // Xlib, which is what an Atom is, and the final 1 counts items, not bytes.
    XChangeProperty(x.display, x.window, atom(x.display, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&fullScreen), 1);
    return true;
#else
    (void)window;
    return false;
#endif
}

bool shownFullScreen(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const X11Window x = x11Of(window);
    if (!x) return sdlFullScreen(window);
    const Atom fullScreen = atom(x.display, "_NET_WM_STATE_FULLSCREEN");
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    bool shown = false;
    // Reads at most 64 atoms. A window without the property also gives Success, but with type None
    // and format 0, so the type check keeps it at false.
    if (XGetWindowProperty(x.display, x.window, atom(x.display, "_NET_WM_STATE"), 0, 64, False, XA_ATOM, &type,
                           &format, &count, &left, &data) == Success &&
        type == XA_ATOM && format == 32) {
        const Atom* states = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !shown; ++i) shown = states[i] == fullScreen;
    }
    if (data) XFree(data);
    return shown;
#else
    return sdlFullScreen(window);
#endif
}

bool mapWithoutWaiting(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const X11Window x = x11Of(window);
    if (!x) return false;
    // SDL learns of the mapping from the window's MapNotify, which is left
    // in the queue for it.
    XMapRaised(x.display, x.window);
    XFlush(x.display);
    return true;
#else
    (void)window;
    return false;
#endif
}

void awaitMapped(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const X11Window x = x11Of(window);
    if (!x) return;
    const Uint64 until = SDL_GetTicks64() + 1000;
    for (;;) {
        XWindowAttributes attributes;
        // Viewable means that the window and all its ancestors are mapped, so a frame put around
        // it by the manager counts too. Events already in Xlib's queue do not make the socket
        // readable; the 2 ms limit on the poll below has the state asked again anyway.
        if (!XGetWindowAttributes(x.display, x.window, &attributes) || attributes.map_state == IsViewable) return;
        if (SDL_GetTicks64() >= until) return;
        // Wakes with whatever the server sends next: the manager's mapping
        // comes as events on this connection.
        pollfd connection{ConnectionNumber(x.display), POLLIN, 0};
        (void)poll(&connection, 1, 2);
    }
#else
    (void)window;
#endif
}

void dropExposures(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const X11Window x = x11Of(window);
    if (!x) return;
    XEvent exposure;
    // Takes only this window's Expose events and never blocks; others stay queued for SDL.
    while (XCheckTypedWindowEvent(x.display, x.window, Expose, &exposure)) {
    }
#else
    (void)window;
#endif
}

void leaveFullScreenState(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const X11Window x = x11Of(window);
    if (!x) return;
    // A mapped window's state is the manager's to change: it is asked.
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = x.window;
    request.xclient.message_type = atom(x.display, "_NET_WM_STATE");
    request.xclient.format = 32;
    request.xclient.data.l[0] = 0;  // remove
    request.xclient.data.l[1] = long(atom(x.display, "_NET_WM_STATE_FULLSCREEN"));
    request.xclient.data.l[3] = 1;  // asked by an application
    // Goes to the root window with these masks because that is where the manager listens for such
    // requests.
    XSendEvent(x.display, DefaultRootWindow(x.display), False, SubstructureNotifyMask | SubstructureRedirectMask,
               &request);
    XFlush(x.display);
#else
    (void)window;
#endif
}

}  // namespace sdl
