#include "platform/sdl/EventWait.h"

#include <SDL_syswm.h>

#include <algorithm>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <poll.h>

#include <ctime>
#endif

namespace sdl {

EventWait::EventWait(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
        display_ = info.info.x11.display;
        connection_ = ConnectionNumber(info.info.x11.display);
    }
#else
    (void)window;
#endif
}

void EventWait::wait(std::chrono::nanoseconds timeout) {
    timeout = std::max(timeout, std::chrono::nanoseconds(0));
    // Events SDL holds already are handled before anything sleeps.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (display_) {
        auto* display = static_cast<Display*>(display_);
        // Sends what the loop asked of the server (a cursor, a picture) and
        // reads what has come; events read earlier wait in Xlib, not on the
        // connection, so they end the wait too.
        if (XPending(display) > 0) return;
        pollfd connection{connection_, POLLIN, 0};
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
        const timespec until{std::time_t(seconds.count()), long((timeout - seconds).count())};
        // A signal ends the wait early: the loop simply looks again.
        ppoll(&connection, 1, &until, nullptr);
        return;
    }
#endif
    // Whole milliseconds, rounded up: waking early would cost a second turn.
    const auto ms = (timeout + std::chrono::microseconds(999)) / std::chrono::milliseconds(1);
    SDL_WaitEventTimeout(nullptr, int(std::min<std::int64_t>(ms, 1000)));
}

}  // namespace sdl
