/*
 * Draws into an X11 window through one shared-memory strip that Cairo paints and the X server
 * copies from. open() proves the method with a one-row strip; after that each slice goes through
 * strip(), which returns the surface to draw on, and put(), which queues the copies. Puts stay
 * pending until awaitPuts() makes a round trip, and that has to happen before the memory is drawn
 * on again or unmapped. A failure sets broken_, which tells the window to stop using the
 * presenter. In builds without X11, open() returns null and the rest are stubs.
 */
#include "platform/sdl/StripPresenter.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

namespace sdl {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// Where the window cannot be drawn into this way, it keeps a picture of
// its own; said once a run.
void sayFallback(const std::string& why) {
    static bool said = false;
    if (said) return;
    said = true;
    std::cerr << "course: " << why << "; the window keeps a picture of its own\n";
}

Display* asDisplay(void* d) { return static_cast<Display*>(d); }

// Xlib reports a failed request through a handler of the whole process;
// while shared memory is attached, a failure is caught here instead of
// ending the course.
bool attachFailed = false;
// Xlib ignores the returned value; makeStrip() reads the flag once its XSync has returned.
int noteAttachFailure(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

// Cairo's ARGB32 is a native-endian 32-bit word: blue in the lowest byte.
bool laidOutAsCairo(const XImage* image) {
    const int hostOrder = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
    return image->bits_per_pixel == 32 && image->byte_order == hostOrder && image->red_mask == 0xff0000 &&
           image->green_mask == 0xff00 && image->blue_mask == 0xff;
}

}  // namespace

// The image and the surface are two views of the same segment. The struct has no destructor that
// releases them, so a filled one must go through dropStrip().
struct StripPresenter::Strip {
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    cairo_surface_t* surface = nullptr;
    int width = 0, rows = 0;
};

std::unique_ptr<StripPresenter> StripPresenter::open(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version to learn which struct layout the caller was built with, and the query
    // fails unless it is set first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return nullptr;
    Display* display = info.info.x11.display;
    if (!XShmQueryExtension(display)) {
        sayFallback("the X server has no shared memory images (MIT-SHM)");
        return nullptr;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes) || !attributes.visual) {
        sayFallback("the window's pixel format is not known");
        return nullptr;
    }
    std::unique_ptr<StripPresenter> presenter(
        new StripPresenter(display, info.info.x11.window, attributes.visual, attributes.depth));
    // A first strip of one row shows that the server can share memory with
    // this process and that the pixels are Cairo's.
    if (!presenter->makeStrip(1, 1)) {
        // A mismatch of pixel layout has already been reported inside makeStrip() and leaves
        // broken_ unset; only shared-memory failures still need their message here.
        if (!presenter->broken_) return nullptr;
        sayFallback("the X server cannot share memory with the course (MIT-SHM)");
        return nullptr;
    }
    // The trial strip is released, so no shared memory is held until strip() is first called.
    presenter->dropStrip();
    return presenter;
}

StripPresenter::StripPresenter(void* display, unsigned long window, void* visual, int depth)
    : display_(display), window_(window), visual_(visual), depth_(depth) {
    XGCValues values{};
    // Requests made with this GC then generate no GraphicsExpose or NoExpose events.
    values.graphics_exposures = False;
    gc_ = XCreateGC(asDisplay(display_), window_, GCGraphicsExposures, &values);
}

StripPresenter::~StripPresenter() {
    // Cleanup sends requests over SDL's connection, so the presenter has to go before SDL closes
    // the window and the display.
    dropStrip();
    if (gc_) XFreeGC(asDisplay(display_), static_cast<GC>(gc_));
}

void StripPresenter::resize(int width, int height) {
    width_ = width;
    height_ = height;
}

// Builds the strip aside in a local and stores it in strip_ only when every step has succeeded;
// each failing return releases what it had obtained. No strip may be held on entry, because the
// assignment would discard it without detaching it.
bool StripPresenter::makeStrip(int width, int rows) {
    Display* display = asDisplay(display_);
    auto next = std::make_unique<Strip>();
    next->image = XShmCreateImage(display, static_cast<Visual*>(visual_), unsigned(depth_), ZPixmap, nullptr,
                                  &next->segment, unsigned(width), unsigned(rows));
    if (!next->image) {
        broken_ = true;
        return false;
    }
    // Xlib and Cairo must agree on the row length as well as the pixel format, since both address
    // the same bytes. At width 100 Cairo's stride is 400 bytes.
    if (!laidOutAsCairo(next->image) ||
        next->image->bytes_per_line != cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width)) {
        XDestroyImage(next->image);
        sayFallback("the window's pixels are not laid out as the course draws them");
        return false;
    }
    const std::size_t bytes = std::size_t(next->image->bytes_per_line) * std::size_t(rows);
    next->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (next->segment.shmid < 0) {
        XDestroyImage(next->image);
        broken_ = true;
        return false;
    }
    next->segment.shmaddr = static_cast<char*>(shmat(next->segment.shmid, nullptr, 0));
    next->segment.readOnly = False;
    bool attached = false;
    // shmat reports failure as -1, not as null.
    if (next->segment.shmaddr != reinterpret_cast<char*>(-1)) {
        attachFailed = false;
        XErrorHandler previous = XSetErrorHandler(noteAttachFailure);
        // XShmAttach only queues its request. The XSync brings any error back while the handler is
        // still installed, and ensures the server has attached before the segment is marked for
        // removal.
        attached = XShmAttach(display, &next->segment) && (XSync(display, False), !attachFailed);
        XSetErrorHandler(previous);
    }
    // Marked for removal now, the segment goes with the last process that
    // holds it, however the course ends.
    shmctl(next->segment.shmid, IPC_RMID, nullptr);
    if (!attached) {
        if (next->segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(next->segment.shmaddr);
        XDestroyImage(next->image);
        broken_ = true;
        return false;
    }
    next->image->data = next->segment.shmaddr;
    // Cairo borrows this memory without owning it, so the surface must be destroyed before the
    // segment is unmapped.
    next->surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(next->segment.shmaddr),
                                                        CAIRO_FORMAT_ARGB32, width, rows,
                                                        next->image->bytes_per_line);
    next->width = width;
    next->rows = rows;
    strip_ = std::move(next);
    return true;
}

// Any surface obtained from strip() is invalid after this. The server finishes reading and
// detaches first, then the surface goes, then the mapping beneath it.
void StripPresenter::dropStrip() {
    if (!strip_) return;
    Display* display = asDisplay(display_);
    awaitPuts();
    XShmDetach(display, &strip_->segment);
    XSync(display, False);
    cairo_surface_destroy(strip_->surface);
    shmdt(strip_->segment.shmaddr);
    // The memory is already unmapped, so the image is left without a pointer into it.
    strip_->image->data = nullptr;
    XDestroyImage(strip_->image);
    strip_.reset();
}

void StripPresenter::awaitPuts() {
    if (!putsPending_) return;
    // The server reads the strip as it takes each put: once it has answered
    // a round trip sent after them, the strip is free.
    XSync(asDisplay(display_), False);
    putsPending_ = false;
}

// Reuses the strip when it is large enough in both directions, so the surface may exceed the
// request and still hold old pixels. A strip of 800 by 64 serves 640 by 32, but a request for 900
// by 32 replaces it with one of exactly that size.
cairo_surface_t* StripPresenter::strip(int width, int rows) {
    standing_ = 0;
    if (strip_ && strip_->width >= width && strip_->rows >= rows) {
        awaitPuts();
        return strip_->surface;
    }
    dropStrip();
    if (!makeStrip(width, rows)) {
        // Covers the layout mismatch too, which makeStrip() does not mark as broken.
        broken_ = true;
        return nullptr;
    }
    return strip_->surface;
}

// The region is in window pixels, and the surface's device offset maps them to strip pixels. With
// offsetY -200 and 64 rows, a rectangle covering rows 190 to 290 is cut to 200 to 264 and read
// from strip row 0, if the window is that tall.
void StripPresenter::put(cairo_surface_t* strip, const cairo_region_t* pixels) {
    if (!strip_ || strip != strip_->surface) return;
    double offsetX = 0, offsetY = 0;
    cairo_surface_get_device_offset(strip, &offsetX, &offsetY);
    const cairo_rectangle_int_t screen = area();
    for (int i = 0, n = cairo_region_num_rectangles(pixels); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(pixels, i, &r);
        // Within the window and within the strip's rows.
        const int x1 = std::max({r.x, screen.x, int(-offsetX)});
        const int y1 = std::max({r.y, screen.y, int(-offsetY)});
        const int x2 = std::min({r.x + r.width, screen.x + screen.width, int(-offsetX) + strip_->width});
        const int y2 = std::min({r.y + r.height, screen.y + screen.height, int(-offsetY) + strip_->rows});
        // An empty overlap must stop here, as a negative size would become huge when converted to
        // unsigned.
        if (x2 <= x1 || y2 <= y1) continue;
        // The final False asks for no completion event; awaitPuts() relies on a round trip
        // instead.
        XShmPutImage(asDisplay(display_), window_, static_cast<GC>(gc_), strip_->image, int(x1 + offsetX),
                     int(y1 + offsetY), x1, y1, unsigned(x2 - x1), unsigned(y2 - y1), False);
        putsPending_ = true;
    }
    // The server copies this slice while the next one is drawn.
    XFlush(asDisplay(display_));
}

// Goes directly to the window without touching the strip, so pending puts need not be awaited.
void StripPresenter::fillBlack(const cairo_rectangle_int_t& r) {
    if (r.width <= 0 || r.height <= 0) return;
    Display* display = asDisplay(display_);
    XSetForeground(display, static_cast<GC>(gc_), BlackPixel(display, DefaultScreen(display)));
    XFillRectangle(display, window_, static_cast<GC>(gc_), r.x, r.y, unsigned(r.width), unsigned(r.height));
}

void StripPresenter::flush() { XFlush(asDisplay(display_)); }

// Counts only while a strip exists, and strip() resets the count: the eighth call in a row without
// a strip() between them releases the memory.
void StripPresenter::standing() {
    if (strip_ && ++standing_ >= keptWhileStanding) dropStrip();
}

std::size_t StripPresenter::stripBytes() const {
    return strip_ ? std::size_t(strip_->image->bytes_per_line) * std::size_t(strip_->rows) : 0;
}

#else

// The unique_ptr member needs a complete type where the destructor is defined.
struct StripPresenter::Strip {};

std::unique_ptr<StripPresenter> StripPresenter::open(SDL_Window*) { return nullptr; }
StripPresenter::StripPresenter(void* display, unsigned long window, void* visual, int depth)
    : display_(display), window_(window), visual_(visual), depth_(depth) {}
StripPresenter::~StripPresenter() = default;
void StripPresenter::resize(int width, int height) {
    width_ = width;
    height_ = height;
}
void StripPresenter::fillBlack(const cairo_rectangle_int_t&) {}
void StripPresenter::flush() {}
bool StripPresenter::makeStrip(int, int) { return false; }
void StripPresenter::dropStrip() {}
void StripPresenter::awaitPuts() {}
cairo_surface_t* StripPresenter::strip(int, int) { return nullptr; }
void StripPresenter::put(cairo_surface_t*, const cairo_region_t*) {}
void StripPresenter::standing() {}
std::size_t StripPresenter::stripBytes() const { return 0; }

#endif

}  // namespace sdl
