#include "platform/render/RadialPixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace render {

namespace {

struct Stop {
    double t = 0;
    float a = 0, r = 0, g = 0, b = 0;  // 0–255, not premultiplied
};

// The stretch between two stops, ready to blend: colours over 255 so
// that a times them is premultiplied.
struct Segment {
    double t0 = 0, perWidth = 0;  // 0 for stops at one offset
    float a0 = 0, da = 0, r0 = 0, dr = 0, g0 = 0, dg = 0, b0 = 0, db = 0;
};

struct Radial {
    // Device to user space.
    double xx = 0, xy = 0, yx = 0, yy = 0;
    double cx = 0, cy = 0, perRadius = 0;
    std::vector<double> inner;  // the offsets of the stops between the first and last
    std::vector<Segment> segments;
};

Segment between(const Stop& left, const Stop& right) {
    Segment s;
    s.t0 = left.t;
    s.perWidth = right.t > left.t ? 1 / (right.t - left.t) : 0;
    s.a0 = left.a;
    s.da = right.a - left.a;
    s.r0 = left.r / 255;
    s.dr = (right.r - left.r) / 255;
    s.g0 = left.g / 255;
    s.dg = (right.g - left.g) / 255;
    s.b0 = left.b / 255;
    s.db = (right.b - left.b) / 255;
    return s;
}

// Min and max rather than a clamp: they compile without branches.
std::uint32_t byte(float v) { return std::uint32_t(std::min(std::max(v + 0.5f, 0.0f), 255.0f)); }

// Before the first stop and past the last the colour holds (the fill's
// extend is pad).
std::uint32_t colourAt(const Radial& g, double t) {
    std::size_t k = 0;
    while (k < g.inner.size() && t >= g.inner[k]) ++k;
    const Segment& s = g.segments[k];
    const double along = s.perWidth > 0 ? (t - s.t0) * s.perWidth : (t >= s.t0 ? 1.0 : 0.0);
    const float f = float(std::min(std::max(along, 0.0), 1.0));
    const float a = s.a0 + s.da * f;
    return byte(a) << 24 | byte(a * (s.r0 + s.dr * f)) << 16 | byte(a * (s.g0 + s.dg * f)) << 8 |
           byte(a * (s.b0 + s.db * f));
}

// Rows [top, bottom) of the image: every pixel from its own coordinates.
void paintRows(const Radial& g, std::uint8_t* data, int stride, int width, int top, int bottom, int atX, int atY) {
    for (int j = top; j < bottom; ++j) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(j) * stride);
        const double y = double(atY) + j + 0.5;
        for (int i = 0; i < width; ++i) {
            const double x = double(atX) + i + 0.5;
            const double dx = g.xx * x + g.xy * y - g.cx, dy = g.yx * x + g.yy * y - g.cy;
            row[i] = colourAt(g, std::sqrt(dx * dx + dy * dy) * g.perRadius);
        }
    }
}

// Two stops, as every glow has: the same steps in single precision without
// the search (a hundredth of a unit at most at the far side of a 4K
// screen), which the compiler can do several pixels at a time.
void paintRowsTwoStops(const Radial& g, std::uint8_t* data, int stride, int width, int top, int bottom, int atX,
                       int atY) {
    const Segment& s = g.segments.front();
    const float xx = float(g.xx), xy = float(g.xy), yx = float(g.yx), yy = float(g.yy);
    const float cx = float(g.cx), cy = float(g.cy), perRadius = float(g.perRadius);
    const float t0 = float(s.t0), perWidth = float(s.perWidth);
    for (int j = top; j < bottom; ++j) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(j) * stride);
        const float y = float(atY + j) + 0.5f;
        const float fromX = xy * y - cx, fromY = yy * y - cy;
        for (int i = 0; i < width; ++i) {
            const float x = float(atX + i) + 0.5f;
            const float dx = xx * x + fromX, dy = yx * x + fromY;
            const float t = std::sqrt(dx * dx + dy * dy) * perRadius;
            const float f = std::min(std::max((t - t0) * perWidth, 0.0f), 1.0f);
            const float a = s.a0 + s.da * f;
            row[i] = byte(a) << 24 | byte(a * (s.r0 + s.dr * f)) << 16 | byte(a * (s.g0 + s.dg * f)) << 8 |
                     byte(a * (s.b0 + s.db * f));
        }
    }
}

void paintBand(const Radial& g, std::uint8_t* data, int stride, int width, int top, int bottom, int atX, int atY) {
    const bool twoStops = g.inner.empty() && g.segments.front().perWidth > 0;
    (twoStops ? paintRowsTwoStops : paintRows)(g, data, stride, width, top, bottom, atX, atY);
}

}  // namespace

bool paintRadialPixels(cairo_surface_t* image, const clips::Paint& paint, const cairo_matrix_t& linear, int atX,
                       int atY, int threads) {
    if (paint.kind != clips::Paint::Kind::Radial || paint.stops.empty() || !(paint.x1 > 0) ||
        !std::isfinite(paint.x1) || !std::isfinite(paint.x0) || !std::isfinite(paint.y0))
        return false;
    if (cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32) return false;
    cairo_matrix_t toUser = linear;
    toUser.x0 = toUser.y0 = 0;
    if (cairo_matrix_invert(&toUser) != CAIRO_STATUS_SUCCESS) return false;
    Radial g;
    g.xx = toUser.xx;
    g.xy = toUser.xy;
    g.yx = toUser.yx;
    g.yy = toUser.yy;
    g.cx = paint.x0;
    g.cy = paint.y0;
    g.perRadius = 1 / paint.x1;
    std::vector<Stop> stops;
    for (const clips::GradientStop& s : paint.stops)
        stops.push_back(
            {std::clamp(s.offset, 0.0, 1.0), float(s.color.a), float(s.color.r), float(s.color.g), float(s.color.b)});
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.t < b.t; });
    if (stops.size() == 1) stops.push_back(stops.front());
    for (std::size_t k = 0; k + 1 < stops.size(); ++k) {
        g.segments.push_back(between(stops[k], stops[k + 1]));
        if (k > 0) g.inner.push_back(stops[k].t);
    }

    const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    if (width <= 0 || height <= 0) return true;
    cairo_surface_flush(image);
    std::uint8_t* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const int bands = std::clamp(threads, 1, height);
    auto rowOf = [&](int band) { return int(std::int64_t(height) * band / bands); };
    std::vector<std::thread> helpers;
    int band = 1;
    for (; band < bands; ++band) {
        try {
            helpers.emplace_back(paintBand, std::cref(g), data, stride, width, rowOf(band), rowOf(band + 1), atX, atY);
        } catch (const std::system_error&) {
            break;  // no thread to be had: the caller paints the rest
        }
    }
    paintBand(g, data, stride, width, 0, rowOf(1), atX, atY);
    if (band < bands) paintBand(g, data, stride, width, rowOf(band), height, atX, atY);
    for (std::thread& t : helpers) t.join();
    cairo_surface_mark_dirty(image);
    return true;
}

int radialPixelThreads(long long pixels) {
    // A thread is worth starting for a quarter of a million pixels or so
    // (about half a millisecond of work); more than eight gains little.
    constexpr long long pixelsPerThread = 1 << 18;
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    return int(std::clamp<long long>(pixels / pixelsPerThread, 1, std::min(cores, 8)));
}

}  // namespace render
