#pragma once
// Measures text as the course's renderer lays it out (Pango at 72 dpi, so
// sizes are design pixels, with unhinted metrics), so that art built here
// can place runs of text side by side and know that nothing is cut off.

#include <string>

namespace coursec {

struct TextExtent {
    double width = 0, height = 0;  // logical extents of the widest line / all lines
    int lines = 0;
};

// `font` is a Pango font description ("DejaVu Sans Bold 24"); a `wrapWidth`
// above 0 wraps the text at that width, as a text shape of that width does.
TextExtent measureText(const std::string& text, const std::string& font, double wrapWidth = 0);

}  // namespace coursec
