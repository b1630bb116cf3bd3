// The main loop's sleep: it lasts until the time asked for when nothing
// happens, and ends early for an event that SDL already holds or that the
// window system sends. On an X display (run by on_x_display.sh) the loop
// sleeps on the display's connection; elsewhere SDL's own wait stands in,
// checked here on SDL's dummy driver.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/sdl/EventWait.h"

// Last: Xlib's macros (None, Bool, Status) would otherwise stand in for
// names in the test framework.
#include <SDL_syswm.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::chrono::microseconds timeToWait(sdl::EventWait& events, std::chrono::nanoseconds timeout) {
    const auto start = Clock::now();
    events.wait(timeout);
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
}

// Takes what the window's opening brought until the display has been quiet
// for a while, so that only the test's own events end a wait.
void settle() {
    for (auto quietSince = Clock::now(); Clock::now() - quietSince < 300ms;) {
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) quietSince = Clock::now();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Delay(10);
    }
}

void pushUserEvent() {
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

class Waiting : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::string driver = GetParam();
        if (driver == "x11" && !std::getenv("COURSE_ON_X_DISPLAY")) GTEST_SKIP() << "run by on_x_display.sh";
        setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        window = SDL_CreateWindow("wait", 0, 0, 320, 200, SDL_WINDOW_SHOWN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        settle();
    }
    void TearDown() override {
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    SDL_Window* window = nullptr;
};

TEST_P(Waiting, LastsTheTimeAskedWhenNothingHappensAndEndsAtOnceForAnEventHeld) {
    sdl::EventWait events(window);
    for (const auto timeout : {0ms, 40ms, 120ms}) {
        const auto waited = timeToWait(events, timeout);
        SDL_PumpEvents();
        // Ended early only if something came meanwhile; never spins. SDL's
        // own wait counts whole milliseconds and may end up to two early.
        if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            EXPECT_GE(waited, timeout - 2ms) << timeout.count();
        }
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    pushUserEvent();
    EXPECT_LT(timeToWait(events, 10s), 1s);
}

INSTANTIATE_TEST_SUITE_P(Drivers, Waiting, ::testing::Values("x11", "dummy"));

// Another client of the X server sends the window a message: the wait ends
// on it, long before its time.
TEST(WaitingOnX, EndsWhenTheWindowSystemSendsAnEvent) {
    if (!std::getenv("COURSE_ON_X_DISPLAY")) GTEST_SKIP() << "run by on_x_display.sh";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("wait", 0, 0, 320, 200, SDL_WINDOW_SHOWN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    settle();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = info.info.x11.window;
    message.xclient.message_type = XInternAtom(other, "COURSE_TEST_NUDGE", False);
    message.xclient.format = 32;
    XSendEvent(other, info.info.x11.window, False, NoEventMask, &message);
    XFlush(other);
    sdl::EventWait events(window);
    EXPECT_LT(timeToWait(events, 10s), 5s);
    XCloseDisplay(other);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

}  // namespace
