/*
 * Writes each outline as SVG path commands, with straight runs for the edges and a quadratic curve
 * for each rounded corner whose control point is the rectangle's own corner.
 */
#include "tools/coursec/builders/ConversationShapes.h"

#include <sstream>

namespace coursec::conversation {

std::string roundedTop(double x, double y, double w, double h, double r) {
    std::ostringstream d;
    // Starts at the square bottom left corner and runs clockwise; Z closes along the bottom.
    d << "M" << x << " " << y + h << " V" << y + r << " Q" << x << " " << y << " " << x + r << " " << y << " H"
      << x + w - r << " Q" << x + w << " " << y << " " << x + w << " " << y + r << " V" << y + h << " Z";
    return d.str();
}

std::string roundedBottom(double x, double y, double w, double h, double r) {
    std::ostringstream d;
    d << "M" << x << " " << y << " H" << x + w << " V" << y + h - r << " Q" << x + w << " " << y + h << " " << x + w - r
      << " " << y + h << " H" << x + r << " Q" << x << " " << y + h << " " << x << " " << y + h - r << " Z";
    return d.str();
}

}  // namespace coursec::conversation
