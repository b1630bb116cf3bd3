#pragma once
// Large radial gradients already evaluated on device pixels. Pixman works
// a gradient out afresh for every pixel it covers, and a radial one costs
// several times an ordinary fill: the main screen's two soft glows took
// most of drawing it. (A linear one is cheap enough that reading a
// screenful of image back costs as much.) Evaluated once, an image is
// pasted like any other picture while it is needed.
//
// Images are keyed by what they show, not by the shape that asked: the
// gradient's stops and geometry and the matrix's scale and turn. Two
// speakers' backdrops with the same gradient share one image. The matrix's
// offset is taken to the nearest whole pixel, so a glow that drifts across
// the screen is the same image pasted a pixel further on (half a pixel of a
// soft gradient shows nothing); an image is made a little larger than asked
// for, so that a drifting glow stays within it for a while. Images are kept
// a few frames after their last use, within a byte budget: the least
// recently used go first, and when nothing more fits the gradient is drawn
// directly.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/clips/Art.h"

namespace render {

class GradientImages {
public:
    // Device pixels [x, x + width) × [y, y + height).
    struct PixelBox {
        int x = 0, y = 0, width = 0, height = 0;
        friend bool operator==(const PixelBox&, const PixelBox&) = default;
    };
    // An image and where its pixel (0,0) lands in device space.
    struct Placed {
        cairo_surface_t* surface = nullptr;
        int x = 0, y = 0;
    };
    // Frames an unused image is kept: a screen that comes back soon (a
    // page turned to and fro, a speaker's backdrop that returns) finds it.
    static constexpr std::uint64_t keptFrames = 8;
    // Pixels of room on every side of what was asked for.
    static constexpr int margin = 16;

    explicit GradientImages(std::size_t byteBudget = 24u << 20) : budget_(byteBudget) {}

    // `gradient` (the pattern of `paint`) as it lands on device pixels
    // `box` when drawn with user-to-device matrix `ctm`, offset to whole
    // pixels. No surface when the budget has no room: draw the gradient itself.
    Placed image(const clips::Paint& paint, cairo_pattern_t* gradient, const cairo_matrix_t& ctm,
                 const PixelBox& box);

    // Counts a frame; images unused for keptFrames frames are dropped.
    void endFrame();

    // A smaller budget takes effect for images made from now on.
    void setByteBudget(std::size_t bytes) { budget_ = bytes; }

    std::size_t count() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }
    std::uint64_t made() const { return made_; }

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    struct Entry {
        clips::Paint paint;  // kind, geometry and stops
        double xx = 0, yx = 0, xy = 0, yy = 0;
        // Pixels covered, relative to the whole-pixel offset of the matrix.
        PixelBox area;
        std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface;
        std::uint64_t lastUsed = 0;
    };
    static std::size_t sizeOf(const PixelBox& box) { return std::size_t(box.width) * std::size_t(box.height) * 4; }
    bool makeRoom(std::size_t bytes);

    std::vector<Entry> entries_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 1;
    std::uint64_t made_ = 0;
};

}  // namespace render
