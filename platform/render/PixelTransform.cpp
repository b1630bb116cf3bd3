/*
 * Scales and offsets colour channels, clamping each result to a byte. A single straight colour is
 * computed directly, while a surface goes through four lookup tables filled once in the
 * constructor; both rely on channel(), so they round alike. For a surface, each non-zero pixel is
 * un-premultiplied, looked up, then premultiplied again by its new alpha.
 */
#include "platform/render/PixelTransform.h"

#include <cmath>

namespace render {

namespace {

std::uint8_t channel(double value, double multiplier, double offset) {
    const double v = value * multiplier + offset;
    // NaN (0 × ∞) fails both comparisons and reads as 0.
    if (!(v > 0)) return 0;
    // Caught before rounding, so infinity and huge products never reach lround or the narrowing
    // cast.
    if (v >= 255) return 255;
    return static_cast<std::uint8_t>(std::lround(v));
}

std::array<std::uint8_t, 256> table(double multiplier, double offset) {
    std::array<std::uint8_t, 256> t{};
    for (int v = 0; v < 256; ++v) t[v] = channel(v, multiplier, offset);
    return t;
}

}  // namespace

clips::Rgba transformColor(clips::Rgba c, const clips::ColorTransform& t) {
    return {channel(c.r, t.redMultiplier, t.redOffset), channel(c.g, t.greenMultiplier, t.greenOffset),
            channel(c.b, t.blueMultiplier, t.blueOffset), channel(c.a, t.alphaMultiplier, t.alphaOffset)};
}

PixelTransform::PixelTransform(const clips::ColorTransform& t)
    : red_(table(t.redMultiplier, t.redOffset)),
      green_(table(t.greenMultiplier, t.greenOffset)),
      blue_(table(t.blueMultiplier, t.blueOffset)),
      alpha_(table(t.alphaMultiplier, t.alphaOffset)) {}

std::uint32_t PixelTransform::applyToPixel(std::uint32_t p) const {
    const std::uint32_t a = p >> 24;
    // Also keeps the divisions below from dividing by zero.
    if (a == 0) return 0;
    std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (a != 255) {
        // Back to straight colour, rounded, as the content's numbers mean it.
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
        // A component larger than its alpha would index past the table: 200 at alpha 100 gives
        // 510.
        if (r > 255) r = 255;
        if (g > 255) g = 255;
        if (b > 255) b = 255;
    }
    const std::uint32_t na = alpha_[a];
    std::uint32_t nr = red_[r], ng = green_[g], nb = blue_[b];
    if (na != 255) {
        // Adding 127 rounds to nearest: 200 at alpha 128 becomes 25727 / 255 = 100. The result
        // cannot exceed na, as premultiplied ARGB32 requires.
        nr = (nr * na + 127) / 255;
        ng = (ng * na + 127) / 255;
        nb = (nb * na + 127) / 255;
    }
    return (na << 24) | (nr << 16) | (ng << 8) | nb;
}

void PixelTransform::apply(cairo_surface_t* surface) const {
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return;
    // Pending drawing must land before the pixels are read directly; marking dirty afterwards
    // tells Cairo they changed.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data) return;
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // Stride counts bytes, so the row is found before the cast to pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            if (row[x] != 0) row[x] = applyToPixel(row[x]);
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace render
