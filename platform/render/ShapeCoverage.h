#pragma once
// How much of each device pixel a shape's fill or outline covers, as
// Cairo's own rasteriser works it out, kept as runs of equal coverage row
// by row. A shape of plain colour is then drawn by blending its colour
// through those runs, pixel by pixel, each pixel from its own coverage and
// its own old value alone: any part drawn equals that part of the whole,
// so a frame drawn in part touches only its damage and still equals a
// whole frame. An unchanged shape that meets the damage only at its
// antialiased rim (a board behind which a glow drifts) then costs the
// rim's pixels in the damage, not a pass of Cairo's scan converter and
// stroker over its whole height. Blending stays within a unit of Cairo
// drawing the shape itself.
//
// Coverage is kept by shape, outline or fill, matrix and the device box it
// was worked out on, a few frames after its last use and within a byte
// budget; when nothing more fits, it is worked out for the frame only.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/clips/Art.h"

namespace render {

class Coverage {
public:
    // Rasterises what `draw` fills or strokes (in opaque black, on a
    // context whose device space is the target's) over device pixels
    // `box`. Empty (no rows) when the surface cannot be made.
    static Coverage of(const cairo_rectangle_int_t& box, const std::function<void(cairo_t*)>& draw);

    // Blends premultiplied `pixel` through the coverage into the device
    // pixels `area` of `surface` (ARGB32), whose device offset maps device
    // space to its pixels: source over, the source scaled by coverage.
    void paint(cairo_surface_t* surface, const cairo_rectangle_int_t& area, std::uint32_t pixel) const;

    bool empty() const { return rowStart_.empty(); }
    const cairo_rectangle_int_t& box() const { return box_; }
    std::size_t bytes() const { return runs_.size() * sizeof(Run) + rowStart_.size() * sizeof(std::uint32_t); }

private:
    struct Run {
        std::int32_t x = 0;  // device column of its first pixel
        std::uint16_t length = 0;
        std::uint8_t value = 0;  // coverage, 1..255
    };
    cairo_rectangle_int_t box_{};
    // Row r's runs are runs_[rowStart_[r], rowStart_[r + 1]).
    std::vector<std::uint32_t> rowStart_;
    std::vector<Run> runs_;
};

// Sets n pixels to `pixel`.
void fillPixels(std::uint32_t* pixels, int n, std::uint32_t pixel);
// n premultiplied pixels of `source` over `pixels`, rounded as the
// compositor rounds them.
void overPixels(std::uint32_t* pixels, const std::uint32_t* source, int n);

class CoverageCache {
public:
    // What coverage is made for: a shape of the library (by address, as the
    // art cache keys shapes), its outline or its fill, the user-to-device
    // matrix, and the device pixels of the target it may be drawn on.
    struct Key {
        const clips::Shape* shape = nullptr;
        bool outline = false;
        double xx = 0, yx = 0, xy = 0, yy = 0, x0 = 0, y0 = 0;
        cairo_rectangle_int_t area{};
        friend bool operator==(const Key& a, const Key& b) {
            return a.shape == b.shape && a.outline == b.outline && a.xx == b.xx && a.yx == b.yx && a.xy == b.xy &&
                   a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0 && a.area.x == b.area.x && a.area.y == b.area.y &&
                   a.area.width == b.area.width && a.area.height == b.area.height;
        }
    };
    // Frames an unused coverage is kept.
    static constexpr std::uint64_t keptFrames = 8;
    static constexpr std::size_t defaultBudget = 6u << 20;

    explicit CoverageCache(std::size_t budget = defaultBudget) : budget_(budget) {}

    // The coverage for `key`, made by `make` when it is not kept; kept when
    // the budget has room, else held for this frame only. Empty coverage
    // (nothing on the target) is kept too.
    const Coverage* get(const Key& key, const std::function<Coverage()>& make);
    // Colour as Cairo turns it into a premultiplied ARGB32 pixel.
    std::uint32_t pixelOf(clips::Rgba color);

    // Counts a frame; coverage unused for keptFrames frames goes.
    void endFrame();

    void setByteBudget(std::size_t bytes) { budget_ = bytes; }
    std::size_t bytes() const { return bytes_; }
    std::size_t count() const { return entries_.size(); }
    std::uint64_t made() const { return made_; }

private:
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        Coverage coverage;
        std::uint64_t lastUsed = 0;
    };
    bool makeRoom(std::size_t bytes);

    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::vector<std::unique_ptr<Coverage>> frameOnly_;
    std::unordered_map<std::uint32_t, std::uint32_t> pixels_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 1;
    std::uint64_t made_ = 0;
};

}  // namespace render
