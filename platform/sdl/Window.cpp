#include "platform/sdl/Window.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/sdl/FullScreenState.h"

namespace sdl {

namespace {

std::string sdlError() {
    const char* e = SDL_GetError();
    return e && *e ? e : "unknown error";
}

// Cairo's ARGB32 is a native-endian 32-bit word with alpha on top: SDL's
// ARGB8888, or RGB888 when the top byte is ignored.
bool sameLayoutAsCairo(const SDL_Surface* s) {
    return s && !SDL_MUSTLOCK(s) &&
           (s->format->format == SDL_PIXELFORMAT_ARGB8888 || s->format->format == SDL_PIXELFORMAT_RGB888);
}

}  // namespace

Window::Window(const Options& options) : options_(options) {
    // The framebuffer is drawn by Cairo; SDL need not put a GPU texture
    // behind it. An environment setting still wins.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    fullScreenAfterFirstFrame_ = !options.windowed && !windowManagerRuns();
    const bool fullScreenNow = !options.windowed && !fullScreenAfterFirstFrame_;
    if (fullScreenNow && canSetFullScreenStateBeforeMapping()) openFullScreenByState();
    if (!window_) {
        const Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE |
                             (fullScreenNow ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u) |
                             (options.hidden ? static_cast<Uint32>(SDL_WINDOW_HIDDEN) : 0u);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.designWidth, options.designHeight, flags);
    }
    if (!window_) throw NoDisplay("cannot open a window (" + sdlError() + ")");
    fullScreen_ = fullScreenNow;
    int w = 0, h = 0, pw = 0, ph = 0;
    readSize(w, h, pw, ph);
    if (pw != w || ph != h) {
        // Presenting never waits for the display's refresh: the loop's own
        // clock paces frames, and a blocked present would delay the next tick.
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) {
            const std::string why = sdlError();
            SDL_DestroyWindow(window_);
            throw NoDisplay("cannot draw in the window (" + why + ")");
        }
    }
    if (!renderer_) strip_ = StripPresenter::open(window_);
    if (!renderer_) startWatchingSize();
    arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    if (!prepare() || !frameSurface()) {
        const std::string why = sdlError();
        releaseCanvas();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        throw NoDisplay("cannot draw in the window (" + why + ")");
    }
    showPending_ = options.hidden;
    if (!showPending_ && fullScreenByState_) map();
}

void Window::show(int designWidth, int designHeight) {
    options_.designWidth = designWidth;
    options_.designHeight = designHeight;
    if (!showPending_) return;
    showPending_ = false;
    if (fullScreenByState_) return map();
    if (!fullScreen_ && reportedSize(window_) != WindowUnits{designWidth, designHeight}) {
        SDL_SetWindowSize(window_, designWidth, designHeight);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    SDL_ShowWindow(window_);
}

void Window::map() {
    mapPending_ = mapWithoutWaiting(window_);
    if (!mapPending_) SDL_ShowWindow(window_);
}

// Made hidden at the desktop's size with the full-screen state already set:
// the window manager maps it once, full screen, and the size the first frame
// is made for is the one it keeps. It is mapped once that size is taken,
// and nothing waits for the manager until the first frame is to be drawn.
void Window::openFullScreenByState() {
    SDL_Rect desktop{};
    if (SDL_GetDisplayBounds(0, &desktop) != 0) return;
    window_ = SDL_CreateWindow(options_.title.c_str(), desktop.x, desktop.y, desktop.w, desktop.h,
                               SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window_) return;
    fullScreenByState_ = setFullScreenStateBeforeMapping(window_);
    if (fullScreenByState_) return;
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!options_.hidden) SDL_ShowWindow(window_);
}

void Window::completeMapping() {
    mapPending_ = false;
    awaitMapped(window_);
    // The mapping exposed the whole window, which the first frame, drawn
    // next, covers: drawing it a second time for them would be for nothing.
    if (!presented_) dropExposures(window_);
    if (shownFullScreen(window_)) return;
    // A window manager that passed over the state: SDL asks it instead.
    fullScreenByState_ = false;
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

Window::~Window() {
    stopWatchingSize();
    releaseCanvas();
    strip_.reset();
    if (texture_) SDL_DestroyTexture(texture_);
    if (hand_) SDL_FreeCursor(hand_);
    if (arrow_) SDL_FreeCursor(arrow_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void Window::setFullScreen(bool on) {
    if (options_.windowed) on = false;
    if (fullScreenAfterFirstFrame_) {
        // Still put off until the first frame: the request stands, or is
        // taken back.
        fullScreenAfterFirstFrame_ = on;
        return;
    }
    if (on == fullScreen_) return;
    // The window manager takes requests about a window once it has mapped it.
    if (mapPending_) completeMapping();
    if (fullScreenByState_) {
        // SDL does not know of this full screen: the manager is asked to take
        // it back, and gives the window the size it was made at, the
        // desktop's. Leaving means a window of the design's size.
        leaveFullScreenState(window_);
        fullScreenByState_ = fullScreen_ = false;
        SDL_SetWindowSize(window_, options_.designWidth, options_.designHeight);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        return;
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullScreen_ = on;
}

void Window::readSize(int& w, int& h, int& pw, int& ph) const {
    SDL_GetWindowSize(window_, &w, &h);
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &pw, &ph) == 0) return;
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
}

void Window::releaseCanvas() {
    if (canvas_) cairo_surface_destroy(canvas_);
    canvas_ = nullptr;
    if (canvasAsSdl_) SDL_FreeSurface(canvasAsSdl_);
    canvasAsSdl_ = nullptr;
    if (placing_) cairo_surface_destroy(placing_);
    placing_ = nullptr;
}

void Window::enterPutOffFullScreen() {
    fullScreenAfterFirstFrame_ = false;
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) fullScreen_ = true;
}

bool Window::prepare() {
    if (mapPending_) completeMapping();
    if (fullScreenAfterFirstFrame_ && presented_) enterPutOffFullScreen();
    if (strip_ && strip_->broken()) {
        // Out of shared memory: from here on the window keeps its picture.
        strip_.reset();
        releaseCanvas();
    }
    if (strip_) return prepareStrip();
    return renderer_ ? prepareTexture() : prepareSurface();
}

// Only the window's size is needed: its pixels are the X server's.
bool Window::prepareStrip() {
    const WindowUnits reported = reportedSize(window_);
    if (reported.width <= 0 || reported.height <= 0) return false;
    followRealSize(reported);
    // A window unit is a pixel here (else the texture way is taken).
    const int w = std::max(real_.width, 1), h = std::max(real_.height, 1);
    if (placing_ && w == int(target_.width) && h == int(target_.height)) return false;
    releaseCanvas();
    target_ = {double(w), double(h), 1};
    strip_->resize(w, h);
    const cairo_rectangle_t extents{0, 0, double(w), double(h)};
    placing_ = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    return true;
}

bool Window::prepareSurface() {
    // SDL makes a new surface after every change of size; asking again is
    // cheap while it stands.
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s || s->w <= 0 || s->h <= 0) {
        // The old surface may be gone with the old size: draw nothing until
        // there is a new one.
        releaseCanvas();
        windowSurface_ = nullptr;
        return false;
    }
    const WindowUnits reported = reportedSize(window_);
    if (reported.width <= 0 || reported.height <= 0) return false;
    followRealSize(reported);
    // The picture covers what the window really shows of the surface: all of
    // it, unless the window system kept the window smaller than SDL says.
    const double perUnit = double(s->w) / reported.width;
    const int w = std::clamp(int(std::lround(real_.width * perUnit)), 1, s->w);
    const int h = std::clamp(int(std::lround(real_.height * perUnit)), 1, s->h);
    if (s == windowSurface_ && s->pixels == windowPixels_ && canvas_ && w == int(target_.width) &&
        h == int(target_.height))
        return false;
    releaseCanvas();
    windowSurface_ = s;
    windowPixels_ = s->pixels;
    target_ = {double(w), double(h), perUnit};
    if (sameLayoutAsCairo(s) && w == s->w && h == s->h) {
        canvas_ = cairo_image_surface_create_for_data(static_cast<unsigned char*>(s->pixels), CAIRO_FORMAT_ARGB32, s->w,
                                                      s->h, s->pitch);
    } else {
        canvas_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        canvasAsSdl_ =
            SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(canvas_), w, h, 32,
                                               cairo_image_surface_get_stride(canvas_), SDL_PIXELFORMAT_ARGB8888);
        // Copied into the window's top-left corner as it stands, not blended.
        if (canvasAsSdl_) SDL_SetSurfaceBlendMode(canvasAsSdl_, SDL_BLENDMODE_NONE);
    }
    return true;
}

// Asking the window system costs a round trip, so it is asked only when
// SDL's size changes. Where the window system's own reports are watched, each
// change of the window's size comes as one (a window manager that resizes the
// window later than SDL expects, to the size SDL already believes, sends one
// that SDL keeps to itself); elsewhere it is asked twice a second besides.
void Window::followRealSize(const WindowUnits& reported) {
    const Uint64 now = SDL_GetTicks64();
    if (reported == reported_ && (watchingSize_ || now < nextRealCheck_)) return;
    reported_ = reported;
    real_ = realSize(window_);
    nextRealCheck_ = now + 500;
}

void Window::startWatchingSize() {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
    xWindow_ = info.info.x11.window;
    // One filter at a time: another one set before is still asked.
    if (!SDL_GetEventFilter(&previousFilter_, &previousFilterData_)) previousFilter_ = nullptr;
    windowEventsWanted_ = SDL_EventState(SDL_SYSWMEVENT, SDL_QUERY) == SDL_ENABLE;
    SDL_SetEventFilter(&Window::watchSize, this);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    watchingSize_ = true;
#endif
}

void Window::stopWatchingSize() {
    if (!watchingSize_) return;
    watchingSize_ = false;
    SDL_EventState(SDL_SYSWMEVENT, windowEventsWanted_ ? SDL_ENABLE : SDL_DISABLE);
    SDL_SetEventFilter(previousFilter_, previousFilterData_);
}

// Runs on whichever thread hands SDL an event; the window system's events
// come only on the main thread, in SDL's pump.
int SDLCALL Window::watchSize(void* data, SDL_Event* event) {
    auto* self = static_cast<Window*>(data);
#if defined(SDL_VIDEO_DRIVER_X11)
    if (event->type == SDL_SYSWMEVENT) {
        const SDL_SysWMmsg* message = event->syswm.msg;
        if (message && message->subsystem == SDL_SYSWM_X11) {
            const XEvent& x = message->msg.x11.event;
            if (x.type == ConfigureNotify && x.xconfigure.window == self->xWindow_ && x.xconfigure.width > 0 &&
                x.xconfigure.height > 0)
                self->real_ = {x.xconfigure.width, x.xconfigure.height};
        }
        // Nobody else asked for the window system's events: they are not queued.
        if (!self->windowEventsWanted_) return 0;
    }
#endif
    return self->previousFilter_ ? self->previousFilter_(self->previousFilterData_, event) : 1;
}

bool Window::prepareTexture() {
    int w = 0, h = 0, pw = 0, ph = 0;
    readSize(w, h, pw, ph);
    // A minimised window reports nothing useful; keep what was shown.
    if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0) return false;
    const render::FitTarget next{double(pw), double(ph), double(pw) / double(w)};
    if (next == target_ && canvas_) return false;
    target_ = next;
    releaseCanvas();
    canvas_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    resetTexture();
    return true;
}

void Window::resetTexture() {
    if (!renderer_ || !canvas_) return;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 cairo_image_surface_get_width(canvas_), cairo_image_surface_get_height(canvas_));
    if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
}

void Window::blackOutside(const render::FitRect& shown) {
    const int w = int(target_.width), h = int(target_.height);
    const int x1 = std::clamp(int(std::lround(shown.x)), 0, w), y1 = std::clamp(int(std::lround(shown.y)), 0, h);
    const int x2 = std::clamp(int(std::lround(shown.x + shown.width)), x1, w);
    const int y2 = std::clamp(int(std::lround(shown.y + shown.height)), y1, h);
    const cairo_rectangle_int_t bars[] = {{0, 0, w, y1}, {0, y2, w, h - y2}, {0, y1, x1, y2 - y1}, {x2, y1, w - x2, y2 - y1}};
    for (const cairo_rectangle_int_t& bar : bars) {
        if (bar.width <= 0 || bar.height <= 0) continue;
        if (strip_ && !canvas_) {
            strip_->fillBlack(bar);
        } else if (canvas_) {
            cairo_t* cr = cairo_create(canvas_);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_rectangle(cr, bar.x, bar.y, bar.width, bar.height);
            cairo_fill(cr);
            cairo_destroy(cr);
        }
    }
}

void Window::present() {
    if (strip_ && !canvas_) {
        presented_ = true;
        strip_->flush();
        return;
    }
    if (!canvas_) return;
    presented_ = true;
    cairo_surface_flush(canvas_);
    if (!renderer_) {
        if (canvasAsSdl_ && windowSurface_) SDL_BlitSurface(canvasAsSdl_, nullptr, windowSurface_, nullptr);
        SDL_UpdateWindowSurface(window_);
        return;
    }
    if (!texture_) return;
    SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(canvas_),
                      cairo_image_surface_get_stride(canvas_));
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void Window::present(const std::vector<SDL_Rect>& rects) {
    if (strip_ && !canvas_) return present();
    if (!canvas_ || rects.empty()) return;
    presented_ = true;
    cairo_surface_flush(canvas_);
    if (!renderer_) {
        if (canvasAsSdl_ && windowSurface_)
            for (SDL_Rect r : rects) SDL_BlitSurface(canvasAsSdl_, &r, windowSurface_, &r);
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
        return;
    }
    if (!texture_) return;
    const unsigned char* pixels = cairo_image_surface_get_data(canvas_);
    const int stride = cairo_image_surface_get_stride(canvas_);
    for (const SDL_Rect& r : rects)
        SDL_UpdateTexture(texture_, &r, pixels + std::ptrdiff_t(r.y) * stride + std::ptrdiff_t(r.x) * 4, stride);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void Window::setHandCursor(bool hand) {
    if (hand == handShown_) return;
    handShown_ = hand;
    if (SDL_Cursor* c = hand ? hand_ : arrow_) SDL_SetCursor(c);
}

}  // namespace sdl
