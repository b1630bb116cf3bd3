#include "platform/sdl/Window.h"

#include <algorithm>

namespace sdl {

namespace {

std::string sdlError() {
    const char* e = SDL_GetError();
    return e && *e ? e : "unknown error";
}

}  // namespace

Window::Window(const Options& options) : options_(options) {
    const Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE |
                         (options.windowed ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.designWidth, options.designHeight, flags);
    if (!window_) throw NoDisplay("cannot open a window (" + sdlError() + ")");
    fullScreen_ = !options.windowed;
    // Presenting never waits for the display's refresh: the loop's own clock
    // paces frames, and a blocked present would delay the next tick.
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        const std::string why = sdlError();
        SDL_DestroyWindow(window_);
        throw NoDisplay("cannot draw in the window (" + why + ")");
    }
    arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    refreshSize();
    makeCanvas();
}

Window::~Window() {
    if (canvas_) cairo_surface_destroy(canvas_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (hand_) SDL_FreeCursor(hand_);
    if (arrow_) SDL_FreeCursor(arrow_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void Window::setFullScreen(bool on) {
    if (options_.windowed) on = false;
    if (on == fullScreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullScreen_ = on;
}

bool Window::refreshSize() {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0) pw = w, ph = h;
    // A minimised window reports nothing useful; keep what was shown.
    if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0) return false;
    FitTarget next{double(pw), double(ph), double(pw) / double(w)};
    if (next == target_ && canvas_) return false;
    target_ = next;
    makeCanvas();
    return true;
}

void Window::makeCanvas() {
    const int w = std::max(1, int(target_.width)), h = std::max(1, int(target_.height));
    if (canvas_) cairo_surface_destroy(canvas_);
    canvas_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    resetTexture();
}

void Window::resetTexture() {
    if (texture_) SDL_DestroyTexture(texture_);
    // Cairo's ARGB32 is a native-endian 32-bit word, which is SDL's ARGB8888.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 cairo_image_surface_get_width(canvas_), cairo_image_surface_get_height(canvas_));
    if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
}

void Window::present() {
    if (!texture_) return;
    cairo_surface_flush(canvas_);
    SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(canvas_), cairo_image_surface_get_stride(canvas_));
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
