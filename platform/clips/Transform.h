#pragma once
// Placement of an element inside its parent, and the per-channel colour
// transform that a clip applies to everything it draws.

namespace clips {

struct Placement2D {
    double x = 0, y = 0;  // translation in the parent's space
    double scaleX = 1, scaleY = 1;
    double rotation = 0;  // degrees, clockwise
    double alpha = 1;     // 0 … 1, multiplies into everything drawn
    friend bool operator==(const Placement2D&, const Placement2D&) = default;
};

// Each channel (0–255, un-premultiplied) becomes value × multiplier + offset,
// clamped to 0–255. Any multiplier is allowed, huge ones included: they are
// how the content says "any red at all becomes full red".
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;
    bool isIdentity() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
               redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    friend bool operator==(const ColorTransform&, const ColorTransform&) = default;
};

}  // namespace clips
