/*
 * Maps points between window pixels and design units with a separate factor for each axis, taken
 * from the current sizes at each call, so resize() takes effect at once.
 */
#include "platform/render/Viewport.h"

#include <cmath>

namespace render {

Viewport::Viewport(double designWidth, double designHeight)
    : designWidth_(designWidth > 0 ? designWidth : 1280),
      designHeight_(designHeight > 0 ? designHeight : 800),
      windowWidth_(static_cast<int>(std::lround(designWidth_))),
      windowHeight_(static_cast<int>(std::lround(designHeight_))) {}

void Viewport::resize(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return;
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
}

// In a 1920 by 800 window over a 1280 by 800 design, window x 300 becomes 200 while y is
// unchanged.
Point Viewport::toDesign(Point window) const { return {window.x / scaleX(), window.y / scaleY()}; }

Point Viewport::toWindow(Point design) const { return {design.x * scaleX(), design.y * scaleY()}; }

void Viewport::apply(cairo_t* cr) const { cairo_scale(cr, scaleX(), scaleY()); }

}  // namespace render
