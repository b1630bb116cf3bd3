#pragma once
// The main loop's sleep until the next tick or the next event, and its pump
// of SDL's events. SDL's own wait rounds the time to whole milliseconds and
// pumps the window system three times around each sleep (a dozen system
// calls a turn); on X11 the loop instead sleeps on the display's connection
// itself, to the nanosecond, and pumps SDL only when the connection had
// something to read (and for a moment after): an idle turn costs one system
// call. What SDL learns only in its pump (the screen saver's keep-alive,
// due every 30 s) is pumped for at a slow, fixed rate besides. The sleep
// also ends when a quit signal comes (QuitSignals.h). Events that other
// threads hand SDL (a sound device gone) go straight to SDL's queue and are
// taken at the next tick, which is never more than a tick away.

#include <SDL.h>

#include <chrono>

namespace sdl {

class EventWait {
public:
    // How often SDL is pumped while the window system sends nothing.
    static constexpr std::chrono::milliseconds quietPumpInterval{1000};
    // SDL finishes some of what input starts on a clock of its own (a focus
    // change after 200 ms of grace, an input method's late answer over
    // D-Bus): for this long after the display's input SDL is pumped every
    // turn, as it always was.
    static constexpr std::chrono::milliseconds pumpAfterInput{300};

    // `wakeFd`, when not -1, ends the sleep once it is readable (a quit
    // signal's pipe).
    explicit EventWait(SDL_Window* window, int wakeFd = -1);
    EventWait(const EventWait&) = delete;
    EventWait& operator=(const EventWait&) = delete;

    // Returns once the window system has something for SDL, `wakeFd` is
    // readable or `timeout` has passed, whichever comes first; the caller
    // then calls pump(). Where SDL waits, `wakeFd` is not watched: a signal
    // is seen at the next turn.
    void wait(std::chrono::nanoseconds timeout);
    // Pumps SDL's events, on the monotonic clock's `now`, when the last wait
    // saw the window system's input, for a while after such input, or when
    // the quiet interval has gone by since the last pump; true when it
    // pumped. Without the display's connection every call pumps.
    bool pump(std::chrono::nanoseconds now);

private:
    void* display_ = nullptr;  // the X display; null: SDL waits
    int connection_ = -1;
    int wakeFd_ = -1;
    bool inputSeen_ = false;
    std::chrono::nanoseconds nextQuietPump_{};  // the first pump is due at once
    std::chrono::nanoseconds pumpEveryTurnUntil_{};
};

}  // namespace sdl
