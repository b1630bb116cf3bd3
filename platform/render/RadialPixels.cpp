#include "platform/render/RadialPixels.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace render {

namespace {

// Pixman's coordinates are 16.16 fixed point: a pixel index beyond this
// would wrap.
constexpr double fixedLimit = 32000;

bool fits(double v) { return std::abs(v) < fixedLimit; }

pixman_fixed_t toFixed(double v) { return static_cast<pixman_fixed_t>(std::lround(v * 65536.0)); }

// As Cairo hands a gradient to pixman: colours not premultiplied, 16 bits
// a channel, stops in order of offset.
std::vector<pixman_gradient_stop_t> pixmanStops(const clips::Paint& paint) {
    std::vector<clips::GradientStop> sorted = paint.stops;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; });
    std::vector<pixman_gradient_stop_t> stops;
    for (const clips::GradientStop& s : sorted) {
        pixman_gradient_stop_t p;
        p.x = toFixed(std::clamp(s.offset, 0.0, 1.0));
        p.color.red = static_cast<std::uint16_t>(s.color.r * 257);
        p.color.green = static_cast<std::uint16_t>(s.color.g * 257);
        p.color.blue = static_cast<std::uint16_t>(s.color.b * 257);
        p.color.alpha = static_cast<std::uint16_t>(s.color.a * 257);
        stops.push_back(p);
    }
    return stops;
}

struct Source {
    pixman_point_fixed_t centre{};
    pixman_fixed_t radius = 0;
    std::vector<pixman_gradient_stop_t> stops;
    pixman_transform_t transform{};
};

// Each band makes its own source image: pixman settles an image's state
// on first use, which two threads must not do at once.
pixman_image_t* makeSource(const Source& s) {
    pixman_image_t* image =
        pixman_image_create_radial_gradient(&s.centre, &s.centre, 0, s.radius, s.stops.data(), int(s.stops.size()));
    if (!image) return nullptr;
    pixman_image_set_transform(image, &s.transform);
    pixman_image_set_repeat(image, PIXMAN_REPEAT_PAD);
    return image;
}

// Rows [top, bottom) of the image.
void paintBand(const Source& source, std::uint8_t* data, int stride, int width, int top, int bottom, int atX,
               int atY) {
    if (bottom <= top) return;
    pixman_image_t* src = makeSource(source);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, bottom - top,
                                                   reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(top) * stride),
                                                   stride);
    if (src && dst) pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, atX, atY + top, 0, 0, 0, 0, width,
                                             bottom - top);
    if (dst) pixman_image_unref(dst);
    if (src) pixman_image_unref(src);
}

}  // namespace

bool paintRadialPixels(cairo_surface_t* image, const clips::Paint& paint, const cairo_matrix_t& linear, int atX,
                       int atY, int threads) {
    if (paint.kind != clips::Paint::Kind::Radial || paint.stops.size() < 2 || !(paint.x1 > 0)) return false;
    if (cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32) return false;
    const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    if (width <= 0 || height <= 0) return true;
    if (!fits(atX) || !fits(atY) || !fits(double(atX) + width) || !fits(double(atY) + height)) return false;
    if (!fits(paint.x0) || !fits(paint.y0) || !fits(paint.x1)) return false;
    cairo_matrix_t toUser = linear;
    toUser.x0 = toUser.y0 = 0;
    if (cairo_matrix_invert(&toUser) != CAIRO_STATUS_SUCCESS) return false;
    for (double v : {toUser.xx, toUser.xy, toUser.yx, toUser.yy})
        if (!fits(v)) return false;

    Source source;
    source.centre = {toFixed(paint.x0), toFixed(paint.y0)};
    source.radius = toFixed(paint.x1);
    source.stops = pixmanStops(paint);
    // No offset in the transform: where the image lies is in the source
    // coordinates, which are whole pixels and so exact.
    source.transform = {{{toFixed(toUser.xx), toFixed(toUser.xy), 0},
                         {toFixed(toUser.yx), toFixed(toUser.yy), 0},
                         {0, 0, pixman_fixed_1}}};

    cairo_surface_flush(image);
    std::uint8_t* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const int bands = std::clamp(threads, 1, height);
    auto rowOf = [&](int band) { return int(std::int64_t(height) * band / bands); };
    std::vector<std::thread> helpers;
    int band = 1;
    for (; band < bands; ++band) {
        try {
            helpers.emplace_back(paintBand, std::cref(source), data, stride, width, rowOf(band), rowOf(band + 1), atX,
                                 atY);
        } catch (const std::system_error&) {
            break;  // no thread to be had: the caller paints the rest
        }
    }
    paintBand(source, data, stride, width, 0, rowOf(1), atX, atY);
    for (int rest = band; rest < bands; ++rest)
        paintBand(source, data, stride, width, rowOf(rest), rowOf(rest + 1), atX, atY);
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
