#pragma once
// Large radial gradients already evaluated on device pixels. Pixman works
// a gradient out afresh for every pixel it covers, and a radial one costs
// several times an ordinary fill: the main screen's two soft glows took
// most of drawing it. (A linear one is cheap enough that reading a
// screenful of image back costs as much.) Evaluated once, an image is
// pasted like any other picture while it is needed.
//
// Images are keyed by what they show, not by the shape that asked: the
// gradient's stops and geometry and the matrix's scale and turn. Two
// speakers' backdrops with the same gradient share one image. The matrix's
// offset is taken to the nearest whole pixel, so a glow that drifts across
// the screen is the same image pasted a pixel further on (half a pixel of a
// soft gradient shows nothing). A radial image is worked out pixel by
// pixel from each pixel's own coordinates (RadialPixels.h), so any part of
// it is exactly that part of the whole: an image covers only what is on
// the surface, with some room, and a frame drawn in part that finds no
// image makes the same pixels afresh. One that moved gets the whole fill.
// Images are kept a few frames after their last use (frames drawn or
// found unchanged; a screen that draws nothing counts one a second), within
// a byte budget set by the screen's size: the least recently used go first,
// and when nothing more fits, the part a frame needs is made for that frame
// only.
//
// A linear gradient that runs across the screen (its colour changes with x
// only) is kept as one row of pixels, repeated down the fill: pixman steps
// along the row, so a row drawn from another start could differ by a unit.
// (One that runs down the screen is worked out once per row already.)

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/clips/Art.h"

namespace render {

class GradientImages {
public:
    // Device pixels [x, x + width) × [y, y + height).
    struct PixelBox {
        int x = 0, y = 0, width = 0, height = 0;
        friend bool operator==(const PixelBox&, const PixelBox&) = default;
    };
    // An image and where its pixel (0,0) lands in device space.
    struct Placed {
        cairo_surface_t* surface = nullptr;
        int x = 0, y = 0;
    };
    // Frames an unused image is kept: a screen that comes back soon (a
    // page turned to and fro, a speaker's backdrop that returns) finds it.
    static constexpr std::uint64_t keptFrames = 8;
    // Pixels of room on every side of what was asked for, where the whole
    // fill does not fit.
    static constexpr int margin = 16;

    // The most the images may hold on any screen.
    static constexpr std::size_t defaultCeiling = 24u << 20;
    // Never less than this, however small the screen.
    static constexpr std::size_t leastBudget = 4u << 20;

    explicit GradientImages(std::size_t ceiling = defaultCeiling) : ceiling_(ceiling), budget_(ceiling) {}

    // `gradient` (the pattern of `paint`) as it lands on device pixels
    // `box` when drawn with user-to-device matrix `ctm`, offset to whole
    // pixels; `fill` is all that the shape may cover, around that offset
    // (box lies within it), the same wherever the shape lands. No surface
    // only for a gradient that cannot be worked out: draw it directly.
    Placed image(const clips::Paint& paint, cairo_pattern_t* gradient, const cairo_matrix_t& ctm, const PixelBox& box,
                 const PixelBox& fill);
    // The row of a linear gradient across pixels [box.x, box.x + box.width),
    // for a fill across `fill`: an image one pixel high, to be repeated.
    Placed row(const clips::Paint& paint, cairo_pattern_t* gradient, const cairo_matrix_t& ctm, const PixelBox& box,
               const PixelBox& fill);

    // A glow (a radial gradient that shows nothing at its shape's edge) in a
    // frame drawn in part is kept as tiles, tileSize pixels square, on a
    // grid fixed to its matrix's whole-pixel offset: a glow that drifts
    // keeps its tiles, and a frame makes only the tiles that its damage
    // meets, so a glow mostly hidden behind opaque boards costs what shows
    // of it. Slices of a frame share them. Their pixels are the whole
    // image's (RadialPixels.h).
    static constexpr int tileSize = 128;
    struct Cell {
        int x = 0, y = 0;  // the tile's place on the grid, in tiles
    };
    // The tiles of `paint` under `ctm` for `cells`, in that order; those not
    // kept are made together, on several threads, and kept while the budget
    // has room (else for the frame only). A null surface where one cannot be
    // made.
    std::vector<Placed> tiles(const clips::Paint& paint, const cairo_matrix_t& ctm, const std::vector<Cell>& cells);

    // A linear gradient that runs straight down, worked out on device rows
    // [top, top + height) into a column one pixel wide with matrix `ctm`
    // (its x offset left out): each row's colour, for a fill that copies it
    // along the row. Columns are small (a few kilobytes), kept apart from
    // the images and their budget, and go with them when unused.
    Placed column(const clips::Paint& paint, cairo_pattern_t* gradient, const cairo_matrix_t& ctm, int top,
                  int height);

    // Counts a frame; images unused for keptFrames frames are dropped.
    void endFrame();

    // The budget for a screen of width × height: one screenful of pixels,
    // within [leastBudget, the ceiling]. A smaller budget takes effect for
    // images made from then on.
    void fitScreen(int width, int height);
    // The ceiling (and for now the budget). 0: no images at all, every
    // gradient is drawn directly.
    void setByteBudget(std::size_t bytes) { ceiling_ = budget_ = bytes; }
    std::size_t byteBudget() const { return budget_; }

    // Images kept; tiles are counted apart.
    std::size_t count() const { return entries_.size(); }
    std::size_t tileCount() const { return tiles_.size(); }
    std::size_t bytes() const { return bytes_; }
    std::uint64_t made() const { return made_; }
    // Each image kept: the pixels it covers (relative to its matrix's
    // whole-pixel offset), whether it is a row, and its paint.
    template <class Visit>
    void forEachImage(Visit&& visit) const {
        for (const Entry& e : entries_) visit(e.area, e.row, e.paint);
    }

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    struct Entry {
        clips::Paint paint;  // kind, geometry and stops
        // The matrix's scale and turn: its offset decides only where the
        // pixels land, which `area` (and a row's or column's offset) say.
        double xx = 0, yx = 0, xy = 0, yy = 0;
        void takeLinearPart(const cairo_matrix_t& m) {
            xx = m.xx;
            yx = m.yx;
            xy = m.xy;
            yy = m.yy;
        }
        bool sameLinearPart(const cairo_matrix_t& m) const {
            return xx == m.xx && yx == m.yx && xy == m.xy && yy == m.yy;
        }
        // Pixels covered, relative to the whole-pixel offset of the matrix.
        PixelBox area;
        bool row = false;
        double x0 = 0;  // a row's matrix offset: its pixels are where they land
        double y0 = 0;  // a column's
        std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface;
        std::uint64_t lastUsed = 0;
    };
    struct TileKey {
        std::uint64_t paint = 0;  // a hash of the paint: its entry holds the paint itself
        double xx = 0, yx = 0, xy = 0, yy = 0;
        int x = 0, y = 0;
        friend bool operator==(const TileKey&, const TileKey&) = default;
    };
    struct TileKeyHash {
        std::size_t operator()(const TileKey& k) const;
    };
    static std::size_t sizeOf(const PixelBox& box) { return std::size_t(box.width) * std::size_t(box.height) * 4; }
    bool makeRoom(std::size_t bytes);
    Placed find(const clips::Paint& paint, const cairo_matrix_t& ctm, const PixelBox& wanted, bool row, int originX,
                int originY);
    Placed make(const clips::Paint& paint, cairo_pattern_t* gradient, const cairo_matrix_t& ctm, const PixelBox& area,
                bool row, int originX, int originY, bool kept);
    bool keeps(const clips::Paint& paint, const cairo_matrix_t& ctm) const;

    std::vector<Entry> entries_;
    std::unordered_map<TileKey, Entry, TileKeyHash> tiles_;
    std::vector<Entry> columns_;
    // Images made for one frame, when the budget had no room.
    std::vector<std::unique_ptr<cairo_surface_t, SurfaceDeleter>> frameOnly_;
    std::size_t ceiling_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 1;
    std::uint64_t made_ = 0;
};

// Works a linear gradient that runs straight down out on `column`, whose
// first row is device row `top`, with matrix `ctm` less its x offset: every
// pixel of a row alike.
void paintColumn(cairo_surface_t* column, cairo_pattern_t* gradient, const cairo_matrix_t& ctm, int top);

}  // namespace render
