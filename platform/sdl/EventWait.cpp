#include "platform/sdl/EventWait.h"

#include <SDL_syswm.h>

#include <algorithm>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <poll.h>

#include <ctime>
#endif

namespace sdl {

EventWait::EventWait(SDL_Window* window, int wakeFd) : wakeFd_(wakeFd) {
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
        // Events read with a reply (a picture shown, the window's size
        // asked) wait in Xlib, not on the connection: they end the wait too.
        // Asking Xlib costs no system call. Nothing is flushed here: SDL and
        // the window flush what they ask of the server as they ask it (and
        // Xlib's flush would read the connection besides).
        if (XEventsQueued(display, QueuedAlready) > 0) {
            inputSeen_ = true;
            return;
        }
        pollfd watched[2] = {{connection_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
        const timespec until{std::time_t(seconds.count()), long((timeout - seconds).count())};
        // Any other signal (a screenshot asked for) ends the wait early too;
        // the loop looks at what it asked for and sleeps again.
        if (ppoll(watched, wakeFd_ >= 0 ? 2 : 1, &until, nullptr) > 0 && watched[0].revents) inputSeen_ = true;
        return;
    }
#endif
    // Whole milliseconds, rounded up: waking early would cost a second turn.
    const auto ms = (timeout + std::chrono::microseconds(999)) / std::chrono::milliseconds(1);
    SDL_WaitEventTimeout(nullptr, int(std::min<std::int64_t>(ms, 1000)));
}

bool EventWait::pump(std::chrono::nanoseconds now) {
    if (display_ && !inputSeen_ && now >= pumpEveryTurnUntil_ && now < nextQuietPump_) return false;
    if (inputSeen_) pumpEveryTurnUntil_ = now + pumpAfterInput;
    SDL_PumpEvents();
    inputSeen_ = false;
    nextQuietPump_ = now + quietPumpInterval;
    return true;
}

}  // namespace sdl
