/*
 * Builds Cairo outlines for shapes, matrices for placements and the measurements of a slider. The
 * append functions only add to the current path, so clearing it beforehand and filling it
 * afterwards are left to the caller. SliderGeometry fixes its sizes in the constructor, and thumbX
 * and valueAt then map in opposite directions over the same travel.
 */
#include "platform/render/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace render {

namespace {

void appendRoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corner arcs overlap, so 30 on a 100 by 40
    // box becomes 20.
    r = std::clamp(r, 0.0, std::min(w, h) / 2);
    if (r <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    const double half = std::numbers::pi / 2;
    // Without a new subpath, cairo_arc would draw a line from the current point to the first
    // corner. The arcs' own joining lines form the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -half, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, half);
    cairo_arc(cr, x + r, y + h - r, r, half, 2 * half);
    cairo_arc(cr, x + r, y + r, r, 2 * half, 3 * half);
    cairo_close_path(cr);
}

// Four cubics, so a flat ellipse needs no (singular) scale of the matrix.
void appendEllipse(cairo_t* cr, double x, double y, double w, double h) {
    constexpr double k = 0.5522847498307936;
    const double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx + rx, cy);
    cairo_curve_to(cr, cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
    cairo_curve_to(cr, cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
    cairo_curve_to(cr, cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
    cairo_curve_to(cr, cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
    cairo_close_path(cr);
}

}  // namespace

void appendPathData(cairo_t* cr, const PathData& data) {
    for (const PathOp& op : data.ops) {
        switch (op.kind) {
            case PathOp::Kind::Move: cairo_move_to(cr, op.x, op.y); break;
            case PathOp::Kind::Line: cairo_line_to(cr, op.x, op.y); break;
            case PathOp::Kind::Curve: cairo_curve_to(cr, op.x1, op.y1, op.x2, op.y2, op.x, op.y); break;
            // Cairo leaves the pen at the subpath's start, as path data expects.
            case PathOp::Kind::Close: cairo_close_path(cr); break;
        }
    }
}

void appendShapePath(cairo_t* cr, const clips::Shape& s, const PathData* pathData) {
    using K = clips::Shape::Kind;
    switch (s.kind) {
        case K::Rect:
        case K::Text:
        case K::Image:
            // Empty boxes add nothing, and neither does a NaN size, since the comparison is then
            // false.
            if (s.w > 0 && s.h > 0) cairo_rectangle(cr, s.x, s.y, s.w, s.h);
            break;
        case K::RoundRect:
            if (s.w > 0 && s.h > 0) appendRoundRect(cr, s.x, s.y, s.w, s.h, s.radius);
            break;
        case K::Ellipse:
            if (s.w > 0 && s.h > 0) appendEllipse(cr, s.x, s.y, s.w, s.h);
            break;
        case K::Path:
            if (pathData) appendPathData(cr, *pathData);
            break;
    }
}

bool placementMatrix(const clips::Placement2D& p, cairo_matrix_t& m) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.rotation) || !std::isfinite(p.scaleX) ||
        !std::isfinite(p.scaleY) || p.scaleX == 0 || p.scaleY == 0)
        return false;
    // Each Cairo call applies before those already in the matrix, so a point is scaled, then
    // turned, then moved. With scale 2, rotation 90 and offset (10, 0), the point (1, 0) ends at
    // (10, 2).
    cairo_matrix_init_translate(&m, p.x, p.y);
    if (p.rotation != 0) cairo_matrix_rotate(&m, p.rotation * std::numbers::pi / 180.0);
    if (p.scaleX != 1 || p.scaleY != 1) cairo_matrix_scale(&m, p.scaleX, p.scaleY);
    return true;
}

SliderGeometry::SliderGeometry(const clips::SliderSpec& spec)
    : width_(std::max(0.0, spec.width)),
      height_(std::max(0.0, spec.height)),
      minimum_(spec.minimum),
      maximum_(spec.maximum) {
    // Leaves 2 units above and below the thumb where height sets the limit: a 100 by 20 slider has
    // radius 8, and its thumb centre runs from 8 to 92.
    radius_ = std::max(0.0, std::min(height_ / 2 - 2, width_ / 2));
    track_ = std::max(2.0, height_ / 6);
}

double SliderGeometry::thumbX(double value) const {
    const double range = maximum_ - minimum_;
    // A minimum above the maximum works too: from 100 down to 0, the value 25 gives -75 / -100, or
    // 0.75 of the travel.
    double t = range == 0 || !std::isfinite(value) ? 0 : (value - minimum_) / range;
    t = std::clamp(t, 0.0, 1.0);
    return radius_ + t * (width_ - 2 * radius_);
}

double SliderGeometry::valueAt(double x) const {
    const double travel = width_ - 2 * radius_;
    // With no room to travel, every x gives the minimum.
    double t = travel <= 0 || !std::isfinite(x) ? 0 : (x - radius_) / travel;
    t = std::clamp(t, 0.0, 1.0);
    return minimum_ + t * (maximum_ - minimum_);
}

bool SliderGeometry::onThumb(Point local, double value) const {
    const double dx = local.x - thumbX(value), dy = local.y - centreY();
    return dx * dx + dy * dy <= radius_ * radius_;
}

}  // namespace render
