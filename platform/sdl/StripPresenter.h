#pragma once
// Frames put straight into an X11 window, a slice at a time, from one strip
// of shared memory (MIT-SHM). The X server keeps the window's pixels, so the
// course keeps no picture of the screen: only the strip, a slice of rows of
// it, and that only while the screen changes.
//
// The strip is drawn into again only once the server has read it (a round
// trip after the last put). It goes after a few frames' time with nothing
// drawn, and the next change maps a new one.

#include <SDL.h>
#include <cairo.h>

#include <memory>

#include "platform/render/Renderer.h"

namespace sdl {

class StripPresenter final : public render::SliceSink {
public:
    // Null where it cannot run: not X11, no MIT-SHM (or not shareable with
    // this server), or window pixels not laid out as Cairo's. Says why on
    // stderr once a run, where X11 is what the window is on.
    static std::unique_ptr<StripPresenter> open(SDL_Window* window);
    ~StripPresenter();
    StripPresenter(const StripPresenter&) = delete;
    StripPresenter& operator=(const StripPresenter&) = delete;

    // The window's size in pixels, which the frames cover.
    void resize(int width, int height);
    // Paints these window pixels black (what the design area leaves).
    void fillBlack(const cairo_rectangle_int_t& pixels);
    // Sends what was put; the next frame need not wait for it.
    void flush();
    // A strip could not be had (out of shared memory): the window goes
    // back to a picture of its own.
    bool broken() const { return broken_; }
    // The strip's bytes, while there is one.
    std::size_t stripBytes() const;

    cairo_rectangle_int_t area() const override { return {0, 0, width_, height_}; }
    cairo_surface_t* strip(int width, int rows) override;
    void put(cairo_surface_t* strip, const cairo_region_t* pixels) override;
    void standing() override;

    // Frames' time with nothing drawn before the strip goes, as the
    // renderer's scratch goes.
    static constexpr int keptWhileStanding = 8;

private:
    struct Strip;
    StripPresenter(void* display, unsigned long window, void* visual, int depth);
    bool makeStrip(int width, int rows);
    void dropStrip();
    // Waits until the server has read everything put so far.
    void awaitPuts();

    void* display_;  // SDL's connection to the X server
    unsigned long window_;
    void* visual_;
    int depth_;
    void* gc_ = nullptr;
    int width_ = 0, height_ = 0;
    std::unique_ptr<Strip> strip_;
    bool putsPending_ = false;
    int standing_ = 0;
    bool broken_ = false;
};

}  // namespace sdl
