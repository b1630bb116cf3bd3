#include "platform/render/RadialPixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// screen), four pixels at a time where the processor can. The last pixels
// of a row are worked out as a whole four too, so that every pixel goes
// through the very same steps.
struct TwoStops {
    float xx, xy, yx, yy, cx, cy, perRadius, t0, perWidth;
    float a0, da, r0, dr, g0, dg, b0, db;
};

#if defined(__SSE2__)
// The constants, each in all four lanes.
struct FourWide {
    __m128 xx, yx, perRadius, t0, perWidth, a0, da, r0, dr, g0, dg, b0, db, half, zero, one, full;
    explicit FourWide(const TwoStops& k)
        : xx(_mm_set1_ps(k.xx)),
          yx(_mm_set1_ps(k.yx)),
          perRadius(_mm_set1_ps(k.perRadius)),
          t0(_mm_set1_ps(k.t0)),
          perWidth(_mm_set1_ps(k.perWidth)),
          a0(_mm_set1_ps(k.a0)),
          da(_mm_set1_ps(k.da)),
          r0(_mm_set1_ps(k.r0)),
          dr(_mm_set1_ps(k.dr)),
          g0(_mm_set1_ps(k.g0)),
          dg(_mm_set1_ps(k.dg)),
          b0(_mm_set1_ps(k.b0)),
          db(_mm_set1_ps(k.db)),
          half(_mm_set1_ps(0.5f)),
          zero(_mm_setzero_ps()),
          one(_mm_set1_ps(1.0f)),
          full(_mm_set1_ps(255.0f)) {}
};

inline void fourPixels(const FourWide& k, __m128 fromX, __m128 fromY, int x, std::uint32_t* out) {
    const __m128 px = _mm_add_ps(_mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(x), _mm_setr_epi32(0, 1, 2, 3))), k.half);
    const __m128 dx = _mm_add_ps(_mm_mul_ps(k.xx, px), fromX);
    const __m128 dy = _mm_add_ps(_mm_mul_ps(k.yx, px), fromY);
    const __m128 t = _mm_mul_ps(_mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy))), k.perRadius);
    const __m128 f = _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_sub_ps(t, k.t0), k.perWidth), k.zero), k.one);
    auto along = [&](__m128 from, __m128 by) { return _mm_add_ps(from, _mm_mul_ps(by, f)); };
    auto bytes = [&](__m128 v) {
        return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(_mm_add_ps(v, k.half), k.zero), k.full));
    };
    const __m128 a = along(k.a0, k.da);
    const __m128i argb = _mm_or_si128(
        _mm_or_si128(_mm_slli_epi32(bytes(a), 24), _mm_slli_epi32(bytes(_mm_mul_ps(a, along(k.r0, k.dr))), 16)),
        _mm_or_si128(_mm_slli_epi32(bytes(_mm_mul_ps(a, along(k.g0, k.dg))), 8),
                     bytes(_mm_mul_ps(a, along(k.b0, k.db)))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), argb);
}
#else
void fourPixels(const TwoStops& k, float fromX, float fromY, int x, std::uint32_t* out) {
    for (int n = 0; n < 4; ++n) {
        const float px = float(x + n) + 0.5f;
        const float dx = k.xx * px + fromX, dy = k.yx * px + fromY;
        const float t = std::sqrt(dx * dx + dy * dy) * k.perRadius;
        const float f = std::min(std::max((t - k.t0) * k.perWidth, 0.0f), 1.0f);
        const float a = k.a0 + k.da * f;
        out[n] = byte(a) << 24 | byte(a * (k.r0 + k.dr * f)) << 16 | byte(a * (k.g0 + k.dg * f)) << 8 |
                 byte(a * (k.b0 + k.db * f));
    }
}
#endif

void paintRowsTwoStops(const Radial& g, std::uint8_t* data, int stride, int width, int top, int bottom, int atX,
                       int atY) {
    const Segment& s = g.segments.front();
    const TwoStops k{float(g.xx),
                     float(g.xy),
                     float(g.yx),
                     float(g.yy),
                     float(g.cx),
                     float(g.cy),
                     float(g.perRadius),
                     float(s.t0),
                     float(s.perWidth),
                     s.a0,
                     s.da,
                     s.r0,
                     s.dr,
                     s.g0,
                     s.dg,
                     s.b0,
                     s.db};
#if defined(__SSE2__)
    const FourWide four(k);
#endif
    for (int j = top; j < bottom; ++j) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(j) * stride);
        const float y = float(atY + j) + 0.5f;
        const float fromX = k.xy * y - k.cx, fromY = k.yy * y - k.cy;
#if defined(__SSE2__)
        const FourWide& wide = four;
        const __m128 acrossX = _mm_set1_ps(fromX), acrossY = _mm_set1_ps(fromY);
#else
        const TwoStops& wide = k;
        const float acrossX = fromX, acrossY = fromY;
#endif
        int i = 0;
        for (; i + 4 <= width; i += 4) fourPixels(wide, acrossX, acrossY, atX + i, row + i);
        if (i < width) {
            std::uint32_t last[4];
            fourPixels(wide, acrossX, acrossY, atX + i, last);
            std::copy(last, last + (width - i), row + i);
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
