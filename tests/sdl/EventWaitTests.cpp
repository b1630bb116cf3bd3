// The main loop's sleep: it lasts until the time asked for when nothing
// happens, and ends early for an event that SDL already holds or that the
// window system sends. On an X display (run by on_x_display.sh) the loop
// sleeps on the display's connection; elsewhere SDL's own wait stands in,
// checked here on SDL's dummy driver.

#include <SDL.h>
#include <gtest/gtest.h>

#include <pthread.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/sdl/EventWait.h"
#include "platform/sdl/QuitSignals.h"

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
    // Where SDL does the waiting, it pumps too: every call pumps.
    if (std::string(GetParam()) == "dummy") {
        EXPECT_TRUE(events.pump(0s));
        EXPECT_TRUE(events.pump(1ms));
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, Waiting, ::testing::Values("x11", "dummy"));

// A window on the virtual X screen, and another client of the same server
// that sends it events.
class OnX : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("COURSE_ON_X_DISPLAY")) GTEST_SKIP() << "run by on_x_display.sh";
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // As the course does: the quit signals are its own.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        window = SDL_CreateWindow("wait", 0, 0, 320, 200, SDL_WINDOW_SHOWN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        settle();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
        xWindow = info.info.x11.window;
        other = XOpenDisplay(nullptr);
        ASSERT_NE(other, nullptr);
    }
    void TearDown() override {
        if (other) XCloseDisplay(other);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    void send(XEvent event, long mask) {
        event.xany.window = xWindow;
        XSendEvent(other, xWindow, False, mask, &event);
        XFlush(other);
    }
    SDL_Window* window = nullptr;
    Window xWindow = 0;
    Display* other = nullptr;
};

// The wait ends on a message from another client, long before its time.
TEST_F(OnX, TheWaitEndsWhenTheWindowSystemSendsAnEvent) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.message_type = XInternAtom(other, "COURSE_TEST_NUDGE", False);
    message.xclient.format = 32;
    send(message, NoEventMask);
    sdl::EventWait events(window);
    EXPECT_LT(timeToWait(events, 10s), 5s);
}

// SDL is pumped at the quiet rate while the display sends nothing, and at
// once, in the same turn, when it does: the event is there to be taken.
// For a moment after, every turn pumps, so that what SDL finishes on a
// clock of its own (a focus change's grace) comes in good time.
TEST_F(OnX, PumpsAtOnceForTheWindowSystemsInputAndOtherwiseAtTheQuietRate) {
    using sdl::EventWait;
    EventWait events(window);
    const std::chrono::nanoseconds start = 1h;
    EXPECT_TRUE(events.pump(start)) << "the first turn pumps";
    events.wait(20ms);
    EXPECT_FALSE(events.pump(start + 20ms)) << "nothing came and the quiet interval is not over";
    events.wait(0ms);
    EXPECT_TRUE(events.pump(start + EventWait::quietPumpInterval));
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    XEvent expose{};
    expose.xexpose.type = Expose;
    expose.xexpose.width = 320;
    expose.xexpose.height = 200;
    send(expose, ExposureMask);
    EXPECT_LT(timeToWait(events, 10s), 5s);
    const auto input = start + EventWait::quietPumpInterval + 1ms;
    ASSERT_TRUE(events.pump(input)) << "the display's input is pumped at once";
    SDL_Event event;
    ASSERT_EQ(SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT), 1);
    EXPECT_EQ(event.window.event, SDL_WINDOWEVENT_EXPOSED);

    events.wait(0ms);
    EXPECT_TRUE(events.pump(input + 30ms)) << "the turn after input pumps too";
    events.wait(0ms);
    EXPECT_TRUE(events.pump(input + EventWait::pumpAfterInput - 1ms));
    events.wait(0ms);
    EXPECT_FALSE(events.pump(input + EventWait::pumpAfterInput + 1ms)) << "quiet again";
}

// SIGINT and SIGTERM are the course's own: either ends a long sleep at
// once and is marked, with no pump of SDL; a signal the process was started
// to ignore stays ignored; and the handlers before come back afterwards.
TEST_F(OnX, AQuitSignalEndsTheWaitAtOnceWithoutAPump) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
        const std::chrono::nanoseconds start = 1h;
        {
            // Sent while the loop is busy, not asleep: the next sleep ends at once.
            sdl::QuitSignals quit;
            ASSERT_GE(quit.wakeFd(), 0);
            sdl::EventWait events(window, quit.wakeFd());
            ASSERT_TRUE(events.pump(start));
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            EXPECT_FALSE(quit.raised());
            raise(signal);
            EXPECT_TRUE(quit.raised());
            EXPECT_LT(timeToWait(events, 10s), 5s);
        }
        {
            // Sent during the sleep, from another thread.
            sdl::QuitSignals quit;
            EXPECT_FALSE(quit.raised());
            sdl::EventWait events(window, quit.wakeFd());
            ASSERT_TRUE(events.pump(start));
            const pthread_t waiter = pthread_self();
            std::thread signaller([waiter, signal] {
                std::this_thread::sleep_for(100ms);
                pthread_kill(waiter, signal);
            });
            const auto waited = timeToWait(events, 10s);
            signaller.join();
            EXPECT_LT(waited, 5s);
            EXPECT_TRUE(quit.raised());
            EXPECT_FALSE(events.pump(start + 1ms)) << "nothing for SDL to take";
        }
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << "the default comes back";

        std::signal(signal, SIG_IGN);
        {
            sdl::QuitSignals quit;
            raise(signal);
            EXPECT_FALSE(quit.raised()) << "ignored as the course was started";
        }
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_IGN);
        std::signal(signal, SIG_DFL);
    }
}

}  // namespace
