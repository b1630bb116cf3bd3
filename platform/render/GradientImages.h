#pragma once
// Large radial gradients already evaluated on device pixels. Pixman works
// a gradient out afresh for every pixel it covers, and a radial one costs
// several times an ordinary fill: the main screen's two soft glows took
// most of drawing it. (A linear one is cheap enough that reading a
// screenful of image back costs as much.) Evaluated once for where they land (matrix and
// pixels), they are pasted like any image while the screen stands. Pixels
// are sampled at the same centres through the same matrix, so the colours
// are the ones the gradient itself gives.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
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

    explicit GradientImages(std::size_t byteBudget = 48u << 20) : budget_(byteBudget) {}

    // `gradient` (the pattern of `paint`) as it lands on `box` when drawn
    // with user-to-device matrix `ctm`; pixel (0,0) is device (box.x, box.y).
    // Null when the budget has no room: draw the gradient itself.
    cairo_surface_t* image(const clips::Paint& paint, cairo_pattern_t* gradient, const cairo_matrix_t& ctm,
                           const PixelBox& box);

    // Images not used in the frame just drawn are dropped: once a screen
    // is kept as pictures, or is left, they are only memory.
    void endFrame();

    // A smaller budget takes effect for images made from now on.
    void setByteBudget(std::size_t bytes) { budget_ = bytes; }

    std::size_t count() const;
    std::size_t bytes() const { return bytes_; }

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    struct Entry {
        cairo_matrix_t ctm{};
        PixelBox box;
        std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface;
        bool used = true;
    };
    static std::size_t sizeOf(const PixelBox& box) { return std::size_t(box.width) * std::size_t(box.height) * 4; }

    std::unordered_map<const clips::Paint*, std::vector<Entry>> entries_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
};

}  // namespace render
