#pragma once
// The main loop's sleep until the next tick or the next event. SDL's own
// wait rounds the time to whole milliseconds and pumps the window system
// three times around each sleep (a dozen system calls a turn); on X11 the
// loop instead sleeps on the display's connection itself, to the
// nanosecond, and pumps once when it wakes. Events that other threads hand
// SDL (a sound device gone, a quit signal) do not wake this sleep: they are
// taken at the next tick, which is never more than a tick away.

#include <SDL.h>

#include <chrono>

namespace sdl {

class EventWait {
public:
    explicit EventWait(SDL_Window* window);
    EventWait(const EventWait&) = delete;
    EventWait& operator=(const EventWait&) = delete;

    // Returns once the window system has something for SDL or `timeout` has
    // passed, whichever comes first; the caller then pumps SDL's events.
    void wait(std::chrono::nanoseconds timeout);

private:
    void* display_ = nullptr;  // the X display; null: SDL waits
    int connection_ = -1;
};

}  // namespace sdl
