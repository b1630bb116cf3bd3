#pragma once
// The course's one window and its picture: a Cairo image of the drawable's
// pixel size, kept between frames, so an unchanged screen is never drawn
// again and a screenshot is the frame on show.
//
// Three ways to the screen. On X11 with shared memory images the course
// keeps no picture at all: the X server keeps the window's pixels, and each
// frame goes to it a slice at a time (StripPresenter.h); an uncovered
// window is drawn again. Elsewhere, where a window unit is one pixel (X11
// without them, Windows), Cairo draws straight into the window's own
// framebuffer: no graphics driver is loaded, which keeps start-up quick and
// memory small. Where the drawable has more pixels than the window has
// units (high-DPI on macOS or Wayland), the picture goes through a
// streaming texture of the full pixel size, so text stays sharp.

#include <SDL.h>
#include <cairo.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <memory>

#include "platform/render/ContentFit.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/StripPresenter.h"
#include "platform/sdl/WindowSize.h"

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
        // Made, and given the size of its first frame, but shown only by
        // show(): the course makes its window while the package is read, and
        // nothing shows if the package is refused.
        bool hidden = false;
    };

    // Needs SDL's video subsystem; throws NoDisplay when no window can be
    // made. Full screen under an X11 window manager, the window is mapped at
    // the desktop's size with the full-screen state already set
    // (FullScreenState.h).
    explicit Window(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Shows a window made hidden; `designWidth` × `designHeight` is its size
    // whenever it is not full screen.
    void show(int designWidth, int designHeight);

    // Interactive full screen covers the desktop; with `windowed` the user's
    // choice of a window wins over the course's request.
    void setFullScreen(bool on);
    bool fullScreen() const { return fullScreen_ || fullScreenAfterFirstFrame_; }

    // Before drawing: follows the size the window really has, which is what
    // the picture is drawn for and the pointer is mapped from (target()).
    // True when the canvas is new (and blank), so the whole frame must be
    // drawn. After the first frame was shown, a full screen put off until
    // then is entered here.
    bool prepare();
    render::FitTarget target() const { return target_; }
    // The picture of the window, ARGB32 at the drawable's size; valid until
    // the next prepare(). Null where the window system keeps the pixels.
    cairo_surface_t* canvas() { return canvas_; }
    // What a frame is drawn through: the canvas, or where the window system
    // keeps the pixels a surface of the drawable's size that only places
    // the frame (nothing is drawn on it; the renderer sends it to slices()).
    // Null while there is nothing to draw on (minimised).
    cairo_surface_t* frameSurface() { return canvas_ ? canvas_ : placing_; }
    // Where the frames' slices go when there is no canvas; else null.
    render::SliceSink* slices() { return canvas_ ? nullptr : strip_.get(); }
    // Whether the window's picture is kept here, so that an uncovered window
    // is shown again without drawing (present()).
    bool keepsPicture() const { return canvas_ != nullptr; }
    // Paints black what lies outside `shown` (drawable pixels).
    void blackOutside(const render::FitRect& shown);
    // Shows the canvas; again after the window was uncovered. Without one,
    // sends what the slices put.
    void present();
    // Shows only these pixels of the canvas; the rest of the window still
    // shows them as they were.
    void present(const std::vector<SDL_Rect>& rects);
    // The graphics device lost its textures; they are made again.
    void resetTexture();
    bool throughTexture() const { return renderer_ != nullptr; }

    void setHandCursor(bool hand);
    Uint32 id() const { return SDL_GetWindowID(window_); }
    SDL_Window* handle() const { return window_; }

private:
    void openFullScreenByState();
    void map();
    void completeMapping();
    void readSize(int& w, int& h, int& pw, int& ph) const;
    void enterPutOffFullScreen();
    bool prepareSurface();
    void followRealSize(const WindowUnits& reported);
    // SDL's event filter while the window watches the window system's own
    // word on its size (X11's ConfigureNotify, which SDL passes on only
    // when it differs from what SDL believes).
    static int SDLCALL watchSize(void* self, SDL_Event* event);
    void startWatchingSize();
    void stopWatchingSize();
    bool prepareTexture();
    bool prepareStrip();
    void releaseCanvas();

    Options options_;
    SDL_Window* window_ = nullptr;
    bool fullScreen_ = false;
    // With no window manager SDL's full-screen request only waits; it is made
    // once the first frame shows, so the learner sees that frame sooner.
    bool fullScreenAfterFirstFrame_ = false;
    // Full screen by the state set before mapping, which SDL does not know.
    bool fullScreenByState_ = false;
    // Mapped without waiting for the window manager; prepare() waits.
    bool mapPending_ = false;
    bool showPending_ = false;
    bool presented_ = false;
    render::FitTarget target_;
    // SDL's size and the window system's, as last asked or, while watched,
    // as last reported by the window system.
    WindowUnits reported_, real_;
    Uint64 nextRealCheck_ = 0;
    bool watchingSize_ = false;
    unsigned long xWindow_ = 0;
    SDL_EventFilter previousFilter_ = nullptr;
    void* previousFilterData_ = nullptr;
    bool windowEventsWanted_ = false;  // SDL_SYSWMEVENT was on before the watch
    cairo_surface_t* canvas_ = nullptr;

    // The framebuffer way: the window's surface, and the canvas drawn into
    // it directly when their pixel formats agree, else a copy converted on
    // present.
    SDL_Surface* windowSurface_ = nullptr;
    void* windowPixels_ = nullptr;
    SDL_Surface* canvasAsSdl_ = nullptr;
    // The texture way.
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    // The strip way, and the surface that places its frames.
    std::unique_ptr<StripPresenter> strip_;
    cairo_surface_t* placing_ = nullptr;

    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    bool handShown_ = false;
};

}  // namespace sdl
