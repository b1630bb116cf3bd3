// Going full screen at start on a real X display (run by
// full_screen_start.sh, first on a bare server, then under a window
// manager): with no window manager the request is made only after the first
// frame was shown, since SDL would wait for an answer that never comes;
// under one the window is mapped full screen at the desktop's size, the size
// its first frame is drawn for.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/sdl/FullScreenState.h"
#include "platform/sdl/Window.h"
#include "platform/sdl/WindowSize.h"

namespace {

class RealDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) GTEST_SKIP() << "no X display: " << SDL_GetError();
        const char* expected = std::getenv("COURSE_EXPECT_WINDOW_MANAGER");
        if (!expected) GTEST_SKIP() << "run by full_screen_start.sh";
        managed = std::string(expected) == "1";
        ASSERT_EQ(sdl::windowManagerRuns(), managed);
        ASSERT_EQ(SDL_GetDisplayBounds(0, &desktop), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }

    // Full screen as the screen shows it: the window manager's word where one
    // runs; SDL's own flag where none does (nothing on the screen changes).
    bool fullScreen(const sdl::Window& w) const {
        if (managed) return sdl::shownFullScreen(w.handle());
        return (SDL_GetWindowFlags(w.handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // A window manager answers in its own time: events are taken until
    // `done` holds, for at most two seconds.
    static bool within2s(const std::function<bool()>& done) {
        for (int i = 0; i < 100; ++i) {
            SDL_PumpEvents();
            if (done()) return true;
            SDL_Delay(20);
        }
        return done();
    }
    bool realSizeIs(const sdl::Window& w, int width, int height) const {
        return sdl::realSize(w.handle()) == sdl::WindowUnits{width, height};
    }

    bool managed = false;
    SDL_Rect desktop{};
};

TEST_F(RealDisplay, FullScreenIsEnteredAtOnceOnlyUnderAWindowManager) {
    sdl::Window window({});
    EXPECT_TRUE(window.fullScreen());
    window.prepare();
    EXPECT_EQ(fullScreen(window), managed) << "nothing shown yet";
    window.present();
    window.prepare();
    EXPECT_TRUE(fullScreen(window));
    EXPECT_TRUE(window.fullScreen());
    window.setFullScreen(false);
    EXPECT_FALSE(window.fullScreen());
    EXPECT_TRUE(within2s([&] { return !fullScreen(window); }));
    if (managed) {
        EXPECT_TRUE(within2s([&] { return realSizeIs(window, 1280, 800); }));
    }
    window.setFullScreen(true);
    EXPECT_TRUE(window.fullScreen());
    EXPECT_TRUE(within2s([&] { return fullScreen(window); }));
}

// Mapped at one size and then made full screen, the window would pass
// through its windowed size, and the first frame, exposed again by the
// mapping, would be drawn a second time.
TEST_F(RealDisplay, UnderAWindowManagerTheFirstFrameIsForTheDesktopsSizeAndStaysSo) {
    if (!managed) GTEST_SKIP() << "with no window manager the window keeps its windowed size";
    sdl::Window window({});
    EXPECT_EQ(window.target().width, desktop.w);
    EXPECT_EQ(window.target().height, desktop.h);
    ASSERT_NE(window.frameSurface(), nullptr);
    EXPECT_FALSE(window.prepare()) << "the first frame's size is already the shown window's";
    EXPECT_TRUE(fullScreen(window));
    EXPECT_TRUE(realSizeIs(window, desktop.w, desktop.h));
    window.present();
    // Whatever the manager still sends about the window asks for no new frame.
    bool remade = false;
    for (int i = 0; i < 25; ++i) {
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type != SDL_WINDOWEVENT) continue;
            const SDL_WindowEvent& e = event.window;
            EXPECT_NE(e.event, SDL_WINDOWEVENT_EXPOSED) << "exposed after its first frame";
            if (e.event == SDL_WINDOWEVENT_RESIZED || e.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                EXPECT_TRUE(e.data1 == desktop.w && e.data2 == desktop.h) << "resized to " << e.data1 << " × " << e.data2;
            }
        }
        remade = window.prepare() || remade;
        SDL_Delay(20);
    }
    EXPECT_FALSE(remade);
    EXPECT_EQ(window.target().width, desktop.w);
    EXPECT_EQ(window.target().height, desktop.h);
}

// The course makes its window while the package is read: nothing may show
// before the package proved good.
TEST_F(RealDisplay, AWindowMadeHiddenShowsOnlyWhenAskedAndThenAsTheCourseAsks) {
    sdl::Window::Options options;
    options.hidden = true;
    sdl::Window window(options);
    ASSERT_NE(window.frameSurface(), nullptr);
    const auto hidden = [&] { return (SDL_GetWindowFlags(window.handle()) & SDL_WINDOW_HIDDEN) != 0; };
    for (int i = 0; i < 15; ++i) {
        SDL_PumpEvents();
        SDL_Delay(20);
    }
    EXPECT_TRUE(hidden()) << "shown before show()";
    window.show(1280, 800);
    window.prepare();
    window.present();
    EXPECT_TRUE(within2s([&] { return !hidden(); }));
    EXPECT_TRUE(window.fullScreen());
    if (managed) {
        EXPECT_TRUE(fullScreen(window));
        EXPECT_TRUE(realSizeIs(window, desktop.w, desktop.h));
    }

    options.windowed = true;
    sdl::Window windowed(options);
    windowed.show(1024, 768);
    EXPECT_TRUE(within2s([&] { return realSizeIs(windowed, 1024, 768); })) << "the design's size, known at show()";
    windowed.prepare();
    EXPECT_EQ(windowed.target().width, 1024);
    EXPECT_EQ(windowed.target().height, 768);
}

TEST_F(RealDisplay, LeavingFullScreenBeforeTheFirstFrameTakesThePutOffRequestBack) {
    sdl::Window window({});
    window.setFullScreen(false);
    EXPECT_FALSE(window.fullScreen());
    window.present();
    window.prepare();
    EXPECT_TRUE(within2s([&] { return !fullScreen(window); }));
    EXPECT_FALSE(window.fullScreen());
    window.setFullScreen(true);
    EXPECT_TRUE(within2s([&] { return fullScreen(window); }));
}

}  // namespace
