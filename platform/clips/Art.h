#pragma once
// Vector art as the package stores it: what a frame of a symbol draws besides
// its children. Coordinates are in the symbol's own space, in design pixels.

#include <cstdint>
#include <string>
#include <vector>

namespace clips {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct GradientStop {
    double offset = 0;  // 0 … 1 along the gradient
    Rgba color;
};

// How a shape's inside (or its outline) is painted.
struct Paint {
    enum class Kind { None, Solid, Linear, Radial };
    Kind kind = Kind::None;
    Rgba color;                             // Solid
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // Linear: from (x0,y0) to (x1,y1); Radial: centre (x0,y0), radius x1
    std::vector<GradientStop> stops;        // Linear, Radial
};

enum class TextAlign { Left, Center, Right };

struct Shape {
    enum class Kind { Rect, RoundRect, Ellipse, Path, Text, Image };
    Kind kind = Kind::Rect;
    double x = 0, y = 0, w = 0, h = 0;  // box; an ellipse fills its box
    double radius = 0;                  // RoundRect corner radius
    std::string path;                   // Path: SVG path data (M L H V C Q Z, absolute and relative)
    Paint fill;
    Paint stroke;  // Solid only for outlines
    double strokeWidth = 0;
    // Text: laid out with Pango in the box (w wide; wraps when w > 0).
    std::string text;
    std::string font;  // Pango font description, e.g. "DejaVu Sans Bold 28"
    TextAlign align = TextAlign::Left;
    double lineSpacing = 1.0;
    // Image: a PNG file of the package, drawn into the box.
    std::string image;
};

}  // namespace clips
