#pragma once
// The colour transform on pixels: each channel of the un-premultiplied
// colour (0–255) times its multiplier plus its offset, clamped to 0–255;
// alpha the same way. Done in double with a NaN guard, so that multipliers
// such as 16711680 saturate instead of overflowing.

#include <cairo.h>

#include <array>
#include <cstdint>

#include "platform/clips/Art.h"
#include "platform/clips/Transform.h"

namespace render {

// One un-premultiplied colour through the transform.
clips::Rgba transformColor(clips::Rgba color, const clips::ColorTransform& transform);

// The transform prepared for many pixels: a table per channel, since every
// channel value is one of 256.
class PixelTransform {
public:
    explicit PixelTransform(const clips::ColorTransform& transform);

    // Transforms an ARGB32 image surface in place. Pixels that nothing drew
    // on (alpha 0) stay empty: an alpha offset must not fill the clip's
    // whole group with colour.
    void apply(cairo_surface_t* imageSurface) const;
    // A premultiplied ARGB32 pixel through the transform.
    std::uint32_t applyToPixel(std::uint32_t premultiplied) const;

private:
    std::array<std::uint8_t, 256> red_{}, green_{}, blue_{}, alpha_{};
};

}  // namespace render
