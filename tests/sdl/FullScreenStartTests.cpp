// Going full screen at start on a real X display (run by
// full_screen_start.sh, first on a bare server, then under a window
// manager): with no window manager the request is made only after the first
// frame was shown, since SDL would wait for an answer that never comes; under
// one the window opens full screen.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
    }
    void TearDown() override { SDL_Quit(); }

    static bool sdlFullScreen(const sdl::Window& w) {
        return (SDL_GetWindowFlags(w.handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    bool managed = false;
};

TEST_F(RealDisplay, FullScreenIsEnteredAtOnceOnlyUnderAWindowManager) {
    sdl::Window window({});
    EXPECT_TRUE(window.fullScreen());
    EXPECT_EQ(sdlFullScreen(window), managed);
    window.prepare();
    EXPECT_EQ(sdlFullScreen(window), managed) << "nothing shown yet";
    window.present();
    window.prepare();
    EXPECT_TRUE(sdlFullScreen(window));
    EXPECT_TRUE(window.fullScreen());
    window.setFullScreen(false);
    EXPECT_FALSE(sdlFullScreen(window));
}

TEST_F(RealDisplay, LeavingFullScreenBeforeTheFirstFrameTakesThePutOffRequestBack) {
    sdl::Window window({});
    window.setFullScreen(false);
    EXPECT_FALSE(window.fullScreen());
    window.present();
    window.prepare();
    EXPECT_FALSE(sdlFullScreen(window));
    EXPECT_FALSE(window.fullScreen());
    window.setFullScreen(true);
    EXPECT_TRUE(sdlFullScreen(window));
}

}  // namespace
