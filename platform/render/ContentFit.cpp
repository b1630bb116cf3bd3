/*
 * Scales and places the design area on the target's pixels, and undoes that mapping for pointer
 * positions. toDesign inverts whatever rect returns, so a new scale or alignment rule belongs in
 * rect alone.
 */
#include "platform/render/ContentFit.h"

#include <algorithm>

namespace render {

namespace {

using services::Alignment;

// 0 left or top, 0.5 centre, 1 right or bottom.
double horizontalShare(Alignment a) {
    switch (a) {
        case Alignment::TopLeft:
        case Alignment::Left:
        case Alignment::BottomLeft: return 0;
        case Alignment::TopRight:
        case Alignment::Right:
        case Alignment::BottomRight: return 1;
        default: return 0.5;
    }
}

double verticalShare(Alignment a) {
    switch (a) {
        case Alignment::TopLeft:
        case Alignment::Top:
        case Alignment::TopRight: return 0;
        case Alignment::BottomLeft:
        case Alignment::Bottom:
        case Alignment::BottomRight: return 1;
        default: return 0.5;
    }
}

}  // namespace

FitRect ContentFit::rect(const FitTarget& target) const {
    using services::ScaleMode;
    // A design size of zero or less also fills the target, which keeps the divisions below away
    // from zero.
    if (mode_ == ScaleMode::ExactFit || designWidth_ <= 0 || designHeight_ <= 0)
        return {0, 0, target.width, target.height};
    const double sx = target.width / designWidth_, sy = target.height / designHeight_;
    // Modes other than the two below keep one design unit to one window unit.
    double scale = target.pixelsPerPoint;
    if (mode_ == ScaleMode::ShowAll) scale = std::min(sx, sy);
    if (mode_ == ScaleMode::NoBorder) scale = std::max(sx, sy);
    const double w = designWidth_ * scale, h = designHeight_ * scale;
    // An 800 by 600 design under ShowAll on 1600 by 900 scales by 1.5 to 1200 by 900, so centred x
    // is 200. NoBorder scales by 2 and centred y is -150.
    return {(target.width - w) * horizontalShare(alignment_), (target.height - h) * verticalShare(alignment_), w, h};
}

Point ContentFit::toDesign(const FitTarget& target, Point window) const {
    const FitRect r = rect(target);
    if (r.width <= 0 || r.height <= 0) return {0, 0};
    const double px = window.x * target.pixelsPerPoint, py = window.y * target.pixelsPerPoint;
    // Not clamped: a pointer beside the rectangle gives coordinates outside the design.
    return {(px - r.x) / r.width * designWidth_, (py - r.y) / r.height * designHeight_};
}

}  // namespace render
