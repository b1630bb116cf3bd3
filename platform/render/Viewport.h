#pragma once
// Exact fit: the design area is stretched to the window in width and height
// independently, origin top-left, so nothing is cut off and no border shows.
// Pointer input arrives in window pixels and is mapped back here.

#include <cairo.h>

#include "platform/render/Point.h"

namespace render {

class Viewport {
public:
    Viewport(double designWidth = 1280, double designHeight = 800);

    // A window of zero or negative size (minimised) keeps the last good one,
    // so that mapping never divides by zero.
    void resize(int windowWidth, int windowHeight);

    int windowWidth() const { return windowWidth_; }
    int windowHeight() const { return windowHeight_; }
    double designWidth() const { return designWidth_; }
    double designHeight() const { return designHeight_; }
    double scaleX() const { return windowWidth_ / designWidth_; }
    double scaleY() const { return windowHeight_ / designHeight_; }

    Point toDesign(Point window) const;
    Point toWindow(Point design) const;
    // Sets up `cr` (in window pixels) so that user space is design space.
    void apply(cairo_t* cr) const;

private:
    double designWidth_, designHeight_;
    int windowWidth_, windowHeight_;
};

}  // namespace render
