/*
 * The factories nest: rgb() feeds a paint, a paint fills a shape, and outlined() takes a finished
 * shape and returns it with a stroke. Keyframes are made apart from shapes, by at() or scaled().
 */
#pragma once
// Small factories for the vector art that the builders lay out.

#include <string>

#include "platform/clips/Art.h"
#include "platform/clips/Symbol.h"

namespace coursec::art {

clips::Rgba rgb(unsigned hex, std::uint8_t alpha = 255);  // 0xRRGGBB
clips::Paint solid(clips::Rgba c);
clips::Paint linear(double x0, double y0, double x1, double y1, clips::Rgba from, clips::Rgba to);
clips::Paint radial(double cx, double cy, double r, clips::Rgba inner, clips::Rgba outer);

clips::Shape rect(double x, double y, double w, double h, clips::Paint fill);
clips::Shape roundRect(double x, double y, double w, double h, double radius, clips::Paint fill);
clips::Shape ellipse(double x, double y, double w, double h, clips::Paint fill);
clips::Shape path(const std::string& data, clips::Paint fill);
// Takes a colour where the other shapes take a paint, so text from here has a solid fill, not a
// gradient.
clips::Shape text(double x, double y, double w, double h, const std::string& text, const std::string& font,
                  clips::Rgba color, clips::TextAlign align = clips::TextAlign::Left);
clips::Shape outlined(clips::Shape shape, clips::Rgba color, double width);

// By default a keyframe is fully opaque and does not tween.
clips::Keyframe at(int frame, double x, double y, double alpha = 1, bool tween = false);
clips::Keyframe scaled(int frame, double x, double y, double scale, double alpha = 1, bool tween = false);

}  // namespace coursec::art
