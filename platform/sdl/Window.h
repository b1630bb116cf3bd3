#pragma once
// The course's one window and its picture: a Cairo image of the drawable's
// pixel size (high-DPI screens get their full resolution), shown through a
// streaming texture. The picture is kept between frames, so an unchanged
// screen is never drawn again and a screenshot is the frame on show.

#include <SDL.h>
#include <cairo.h>

#include <stdexcept>
#include <string>

#include "platform/sdl/ContentFit.h"

namespace sdl {

// There is no screen to open a window on.
class NoDisplay : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Window {
public:
    struct Options {
        // A resizable window of the design size instead of the whole desktop.
        bool windowed = false;
        int designWidth = 1280, designHeight = 800;
        std::string title = "Course";
    };

    // Needs SDL's video subsystem; throws NoDisplay when no window can be made.
    explicit Window(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Interactive full screen covers the desktop; with `windowed` the user's
    // choice of a window wins over the course's request.
    void setFullScreen(bool on);
    bool fullScreen() const { return fullScreen_; }

    // Re-reads the window and drawable sizes; true when the drawable changed,
    // after which the canvas is new and blank.
    bool refreshSize();
    // The texture was lost with the graphics device; it is made again.
    void resetTexture();
    FitTarget target() const { return target_; }

    // ARGB32, the drawable's size. Draw into it, then present().
    cairo_surface_t* canvas() { return canvas_; }
    void present();

    void setHandCursor(bool hand);
    Uint32 id() const { return SDL_GetWindowID(window_); }
    SDL_Window* handle() const { return window_; }

private:
    void makeCanvas();

    Options options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    cairo_surface_t* canvas_ = nullptr;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    bool handShown_ = false;
    bool fullScreen_ = false;
    FitTarget target_;
};

}  // namespace sdl
