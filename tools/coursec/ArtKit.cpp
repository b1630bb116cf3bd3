/*
 * Turns plain numbers into the clips records that describe vector art: colours go into paints,
 * paints into shapes, and positions into keyframes. The functions share no state and check
 * nothing, so sizes, offsets and path data reach the record as given. A field that a factory does
 * not set keeps the default of its clips type.
 */
#include "tools/coursec/ArtKit.h"

namespace coursec::art {

// The cast to eight bits keeps only the lowest byte, so the shifts need no masks: for 0x336699
// they give 0x33, then 0x3366 cut to 0x66, then 0x99. Bits above the 24th are dropped, so alpha
// comes only from its own argument.
clips::Rgba rgb(unsigned hex, std::uint8_t alpha) {
    return clips::Rgba{std::uint8_t(hex >> 16), std::uint8_t(hex >> 8), std::uint8_t(hex), alpha};
}

clips::Paint solid(clips::Rgba c) {
    clips::Paint p;
    p.kind = clips::Paint::Kind::Solid;
    p.color = c;
    return p;
}

clips::Paint linear(double x0, double y0, double x1, double y1, clips::Rgba from, clips::Rgba to) {
    clips::Paint p;
    p.kind = clips::Paint::Kind::Linear;
    p.x0 = x0, p.y0 = y0, p.x1 = x1, p.y1 = y1;
    p.stops = {{0, from}, {1, to}};
    return p;
}

clips::Paint radial(double cx, double cy, double r, clips::Rgba inner, clips::Rgba outer) {
    clips::Paint p;
    p.kind = clips::Paint::Kind::Radial;
    // Here x1 holds the radius, not the second point that linear() stores there; y1 keeps its
    // default.
    p.x0 = cx, p.y0 = cy, p.x1 = r;
    p.stops = {{0, inner}, {1, outer}};
    return p;
}

namespace {
clips::Shape box(clips::Shape::Kind kind, double x, double y, double w, double h) {
    clips::Shape s;
    s.kind = kind;
    s.x = x, s.y = y, s.w = w, s.h = h;
    return s;
}
}  // namespace

clips::Shape rect(double x, double y, double w, double h, clips::Paint fill) {
    auto s = box(clips::Shape::Kind::Rect, x, y, w, h);
    s.fill = std::move(fill);
    return s;
}

clips::Shape roundRect(double x, double y, double w, double h, double radius, clips::Paint fill) {
    auto s = box(clips::Shape::Kind::RoundRect, x, y, w, h);
    s.radius = radius;
    s.fill = std::move(fill);
    return s;
}

clips::Shape ellipse(double x, double y, double w, double h, clips::Paint fill) {
    auto s = box(clips::Shape::Kind::Ellipse, x, y, w, h);
    s.fill = std::move(fill);
    return s;
}

clips::Shape path(const std::string& data, clips::Paint fill) {
    clips::Shape s;
    s.kind = clips::Shape::Kind::Path;
    s.path = data;
    s.fill = std::move(fill);
    return s;
}

clips::Shape text(double x, double y, double w, double h, const std::string& content, const std::string& font,
                  clips::Rgba color, clips::TextAlign align) {
    auto s = box(clips::Shape::Kind::Text, x, y, w, h);
    s.text = content;
    s.font = font;
    s.fill = solid(color);
    s.align = align;
    return s;
}

// Works on its own copy, so the caller's shape stays as it was, and the fill is kept beneath the
// added stroke settings.
clips::Shape outlined(clips::Shape shape, clips::Rgba color, double width) {
    shape.stroke = solid(color);
    shape.strokeWidth = width;
    return shape;
}

clips::Keyframe at(int frame, double x, double y, double alpha, bool tween) {
    clips::Keyframe k;
    k.frame = frame;
    k.at.x = x;
    k.at.y = y;
    k.at.alpha = alpha;
    k.tween = tween;
    return k;
}

clips::Keyframe scaled(int frame, double x, double y, double scale, double alpha, bool tween) {
    auto k = at(frame, x, y, alpha, tween);
    // One factor for both axes keeps the proportions.
    k.at.scaleX = k.at.scaleY = scale;
    return k;
}

}  // namespace coursec::art
