#pragma once
// Line breaking for the conversation's texts, done when the package is
// built. The renderer lays text out with Pango, but the builder has to know
// how many lines a sentence takes to centre it in the strip, so it breaks
// the lines itself with DejaVu Sans's advance widths and hands the renderer
// explicit line breaks that Pango never needs to add to.

#include <string>
#include <string_view>
#include <vector>

namespace coursec::conversation {

enum class Weight { Regular, Bold };

// Width in design pixels of `text` on one line at `pixelSize` (the size in
// the font description), without kerning, which only ever narrows a line.
// Characters outside ASCII count one em wide.
double textWidth(std::string_view text, Weight weight, double pixelSize);

// Height of `lines` lines of DejaVu Sans at `pixelSize`, as Pango stacks them.
double textHeight(int lines, double pixelSize);

// Breaks `text` into lines no wider than `width`, at spaces (runs of spaces
// collapse to one). A word wider than `width` stays whole on a line of its
// own, so callers must check the widths they get back.
std::vector<std::string> breakLines(std::string_view text, Weight weight, double pixelSize, double width);

// The lines joined with '\n'.
std::string joinLines(const std::vector<std::string>& lines);

// A Pango font description of DejaVu Sans, e.g. "DejaVu Sans Bold 32".
std::string fontName(Weight weight, double pixelSize, bool italic = false);

}  // namespace coursec::conversation
