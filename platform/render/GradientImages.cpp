/*
 * Hands out Cairo surfaces that hold gradients already worked out in pixels, and decides how long
 * each one lives. image and row search entries_, then ask makeRoom for space before make stores a
 * new picture; tiles follows the same pattern over a hash map, while column keeps a list outside
 * the byte count. Each use stamps an entry with frame_, and that stamp stops makeRoom from
 * dropping it until endFrame moves the count on. The surfaces stay owned here, so a returned
 * pointer must not be used past endFrame, which may free it.
 */
#include "platform/render/GradientImages.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <system_error>
#include <thread>

#include "platform/render/MappedImage.h"
#include "platform/render/RadialPixels.h"

namespace render {

namespace {

// Compared exactly: a stop that differs in its last bit costs a new image rather than showing the
// wrong one. The four-iterator form also tells lists of different length apart.
bool sameStops(const std::vector<clips::GradientStop>& a, const std::vector<clips::GradientStop>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& s, const auto& t) { return s.offset == t.offset && s.color == t.color; });
}

bool samePaint(const clips::Paint& a, const clips::Paint& b) {
    return a.kind == b.kind && a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 &&
           sameStops(a.stops, b.stops);
}

// What two boxes share; the first when they share nothing.
GradientImages::PixelBox common(const GradientImages::PixelBox& a, const GradientImages::PixelBox& b) {
    // Works on edges rather than sizes: boxes covering 0 to 10 and 6 to 20 share 6 to 10, so x is
    // 6 and the width 4. Boxes that only touch share nothing.
    const int x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
    const int x2 = std::min(a.x + a.width, b.x + b.width), y2 = std::min(a.y + a.height, b.y + b.height);
    if (x2 <= x1 || y2 <= y1) return a;
    return {x1, y1, x2 - x1, y2 - y1};
}

bool within(const GradientImages::PixelBox& inner, const GradientImages::PixelBox& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace

GradientImages::Placed GradientImages::find(const clips::Paint& paint, const cairo_matrix_t& ctm,
                                            const PixelBox& wanted, bool row, int originX, int originY) {
    // Areas are stored relative to the origin, so a picture matches wherever its gradient has
    // moved to, and the origin is added back only in the result. A row must also match the
    // matrix's exact x offset, because its pixels depend on the fraction.
    for (Entry& e : entries_) {
        if (e.row == row && e.sameLinearPart(ctm) &&
            (!row || e.x0 == ctm.x0) && within(wanted, e.area) && samePaint(e.paint, paint)) {
            // The stamp protects the surface from makeRoom for the rest of this frame.
            e.lastUsed = frame_;
            return {e.surface.get(), originX + e.area.x, originY + e.area.y};
        }
    }
    return {};
}

GradientImages::Placed GradientImages::make(const clips::Paint& paint, cairo_pattern_t* gradient,
                                            const cairo_matrix_t& ctm, const PixelBox& area, bool row, int originX,
                                            int originY, bool kept) {
    cairo_surface_t* surface = newMappedImage(area.width, area.height);
    if (!surface) return {};
    const long long pixels = (long long)area.width * area.height;
    // Rows go straight to Cairo; pictures do so only when paintRadialPixels declines.
    if (row || !paintRadialPixels(surface, paint, ctm, area.x, area.y, radialPixelThreads(pixels))) {
        cairo_t* cr = cairo_create(surface);
        cairo_matrix_t onImage = ctm;
        // Shifts the matrix so that the area's first pixel lands on the surface's pixel 0. For a
        // row the origin is 0 and the offset's fraction survives.
        onImage.x0 = ctm.x0 - originX - area.x;
        // A row is the same at every height; a picture is on whole pixels.
        onImage.y0 = row ? ctm.y0 : -area.y;
        // A picture drops the fraction: with an offset of 100.4 the origin is 100, and the
        // remaining 0.4 is left out so that the image can be reused at any offset.
        if (!row) onImage.x0 = -area.x;
        cairo_set_matrix(cr, &onImage);
        cairo_set_source(cr, gradient);
        // SOURCE writes the gradient's colour and alpha as they are, with no blending onto what
        // the new surface holds.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
    ++made_;
    if (!kept) {
        // Owned until endFrame and left out of bytes_, since makeRoom could not free it anyway.
        frameOnly_.emplace_back(surface);
        return {surface, originX + area.x, originY + area.y};
    }
    // A kept image's room was already made by the caller, so the count stays within the budget
    // here.
    bytes_ += sizeOf(area);
    Entry e;
    e.paint = paint;
    e.takeLinearPart(ctm);
    e.area = area;
    e.row = row;
    e.x0 = row ? ctm.x0 : 0;
    e.surface.reset(surface);
    e.lastUsed = frame_;
    entries_.push_back(std::move(e));
    return {surface, originX + area.x, originY + area.y};
}

// Asked only after find has failed, so a match means that the same gradient is kept but does not
// cover the wanted pixels, which image takes as a sign of movement.
bool GradientImages::keeps(const clips::Paint& paint, const cairo_matrix_t& ctm) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.row && e.sameLinearPart(ctm) &&
               samePaint(e.paint, paint);
    });
}

// Any part of a radial gradient has the pixels that the whole has there
// (RadialPixels.h), so an image may cover only what is on the surface, with
// some room: a drawing in part finds the same pixels in it or in a part
// made afresh. A gradient that moved (one of it is kept where it was) gets
// the whole fill, to be pasted wherever it drifts. When the budget has no
// room, the part asked for is made for this frame only.
GradientImages::Placed GradientImages::image(const clips::Paint& paint, cairo_pattern_t* gradient,
                                             const cairo_matrix_t& ctm, const PixelBox& box, const PixelBox& fill) {
    if (!gradient || box.width <= 0 || box.height <= 0 || ceiling_ == 0) return {};
    const double ox = std::round(ctm.x0), oy = std::round(ctm.y0);
    // Written as a negated test so that NaN is refused as well. The limit keeps the conversions to
    // int below in range.
    if (!(std::abs(ox) < 1e9 && std::abs(oy) < 1e9)) return {};
    const int originX = int(ox), originY = int(oy);
    const PixelBox wanted{box.x - originX, box.y - originY, box.width, box.height};
    if (Placed found = find(paint, ctm, wanted, false, originX, originY); found.surface) return found;
    // A wanted box at (10, 10) of 50 by 40 grows to (-6, -6) of 82 by 72. Cut to a fill at (0, 0)
    // of 200 by 200, it becomes (0, 0) of 76 by 66.
    const PixelBox roomy =
        common({wanted.x - margin, wanted.y - margin, wanted.width + 2 * margin, wanted.height + 2 * margin}, fill);
    const bool moved = keeps(paint, ctm);
    // Tries the largest useful area first. Only the exact box may take more than half the budget,
    // so that spare room does not crowd out other images. makeRoom comes last in the test because
    // it drops images, which should not happen for an area already ruled out.
    for (const PixelBox& area : {moved ? fill : roomy, roomy, wanted})
        if (within(wanted, area) && (area == wanted || sizeOf(area) <= budget_ / 2) && makeRoom(sizeOf(area)))
            return make(paint, gradient, ctm, area, false, originX, originY, true);
    return make(paint, gradient, ctm, wanted, false, originX, originY, false);
}

// A row keeps the matrix's own offset: its pixels are worked out where they
// land, as drawing the gradient directly would.
GradientImages::Placed GradientImages::row(const clips::Paint& paint, cairo_pattern_t* gradient,
                                           const cairo_matrix_t& ctm, const PixelBox& box, const PixelBox& fill) {
    if (!gradient || box.width <= 0 || fill.width <= 0) return {};
    // With y0 cleared, the same gradient at another height finds the same row; the real y is put
    // back on the result.
    cairo_matrix_t where = ctm;
    where.y0 = 0;
    const PixelBox wanted{box.x, 0, box.width, 1};
    if (Placed found = find(paint, where, wanted, true, 0, 0); found.surface) {
        found.y = box.y;
        return found;
    }
    // The whole fill's width is made at once, so later parts of the same fill read from one row
    // with one starting point. Without room for it the result is empty, with no row made for a
    // single frame.
    const PixelBox whole{fill.x, 0, fill.width, 1};
    if (!within(wanted, whole) || !makeRoom(sizeOf(whole))) return {};
    Placed made = make(paint, gradient, where, whole, true, 0, 0, true);
    made.y = box.y;
    return made;
}

GradientImages::Placed GradientImages::column(const clips::Paint& paint, cairo_pattern_t* gradient,
                                              const cairo_matrix_t& ctm, int top, int height) {
    if (!gradient || height <= 0) return {};
    const PixelBox area{0, top, 1, height};
    // Unlike find, this needs the very same rows and y offset, not merely an area that covers
    // them.
    for (Entry& e : columns_) {
        if (e.area == area && e.sameLinearPart(ctm) &&
            e.y0 == ctm.y0 && samePaint(e.paint, paint)) {
            e.lastUsed = frame_;
            return {e.surface.get(), 0, top};
        }
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, height);
    // Cairo reports failure through the status of a non-null surface, so a null test would miss
    // it.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return {};
    }
    paintColumn(surface, gradient, ctm, top);
    Entry e;
    e.paint = paint;
    e.takeLinearPart(ctm);
    e.area = area;
    e.y0 = ctm.y0;
    e.surface.reset(surface);
    e.lastUsed = frame_;
    // Growing the vector moves the owning pointers but not the surfaces, so pointers handed out
    // earlier stay valid.
    columns_.push_back(std::move(e));
    return {surface, 0, top};
}

void paintColumn(cairo_surface_t* column, cairo_pattern_t* gradient, const cairo_matrix_t& ctm, int top) {
    cairo_t* cr = cairo_create(column);
    cairo_matrix_t m = ctm;
    // The colour does not change along x, so the x offset can go. Subtracting top puts that device
    // row on row 0: with top 200, an offset of 250 becomes 50.
    m.x0 = 0;
    m.y0 -= top;
    cairo_set_matrix(cr, &m);
    cairo_set_source(cr, gradient);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(column);
}

std::size_t GradientImages::TileKeyHash::operator()(const TileKey& k) const {
    std::size_t h = std::size_t(k.paint);
    auto add = [&](std::uint64_t v) { h ^= std::size_t(v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); };
    for (double v : {k.xx, k.yx, k.xy, k.yy}) add(std::bit_cast<std::uint64_t>(v));
    // The casts to 32 bits stop a negative y from spreading its sign over x's half. The cell (-1,
    // 2) packs as 0xFFFFFFFF00000002.
    add(std::uint64_t(std::uint32_t(k.x)) << 32 | std::uint32_t(k.y));
    return h;
}

namespace {

// Covers the fields that samePaint compares. Different paints may still share a hash, so tiles
// checks the stored paint before using a hit.
std::uint64_t hashOf(const clips::Paint& p) {
    std::uint64_t h = std::uint64_t(p.kind);
    auto add = [&](std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    for (double v : {p.x0, p.y0, p.x1, p.y1}) add(std::bit_cast<std::uint64_t>(v));
    for (const clips::GradientStop& s : p.stops) {
        add(std::bit_cast<std::uint64_t>(s.offset));
        add(std::uint64_t(s.color.r) << 24 | std::uint64_t(s.color.g) << 16 | std::uint64_t(s.color.b) << 8 |
            s.color.a);
    }
    return h;
}

// Works out each tile on its own, the tiles shared among a few threads.
void paintTiles(const std::vector<std::pair<cairo_surface_t*, GradientImages::Cell>>& work,
                const clips::Paint& paint, const cairo_matrix_t& ctm) {
    // Each share takes every step-th tile: five tiles over two threads split into 0, 2, 4 and 1,
    // 3. No two shares touch the same surface, so no lock is needed, and the final 1 asks for a
    // single thread within each tile.
    auto some = [&](std::size_t from, std::size_t step) {
        for (std::size_t i = from; i < work.size(); i += step)
            paintRadialPixels(work[i].first, paint, ctm, work[i].second.x * GradientImages::tileSize,
                              work[i].second.y * GradientImages::tileSize, 1);
    };
    const long long pixels = (long long)work.size() * GradientImages::tileSize * GradientImages::tileSize;
    const std::size_t threads = std::size_t(std::min<long long>(radialPixelThreads(pixels), (long long)work.size()));
    std::vector<std::thread> helpers;
    // Counts from 1 because share 0 belongs to the calling thread. If a thread cannot be started,
    // the count marks where the unclaimed shares begin.
    std::size_t started = 1;
    for (; started < threads; ++started) {
        try {
            helpers.emplace_back(some, started, threads);
        } catch (const std::system_error&) {
            break;
        }
    }
    some(0, threads);
    // Tiles meant for threads that could not be had.
    for (std::size_t t = started; t < threads; ++t) some(t, threads);
    // The helpers use this function's locals by reference and the caller pastes the tiles next, so
    // all must finish before returning.
    for (std::thread& t : helpers) t.join();
}

}  // namespace

std::vector<GradientImages::Placed> GradientImages::tiles(const clips::Paint& paint, const cairo_matrix_t& ctm,
                                                          const std::vector<Cell>& cells) {
    // Starts with null surfaces, one per cell, so a tile that fails leaves its gap and the order
    // still matches cells.
    std::vector<Placed> placed(cells.size());
    const double ox = std::round(ctm.x0), oy = std::round(ctm.y0);
    if (ceiling_ == 0 || !(std::abs(ox) < 1e9 && std::abs(oy) < 1e9)) return placed;
    const int originX = int(ox), originY = int(oy);
    TileKey key;
    key.paint = hashOf(paint);
    key.xx = ctm.xx;
    key.yx = ctm.yx;
    key.xy = ctm.xy;
    key.yy = ctm.yy;
    std::vector<std::pair<cairo_surface_t*, Cell>> work;
    std::vector<std::size_t> made;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        key.x = cells[i].x;
        key.y = cells[i].y;
        // Cells may be negative: with the origin at 300, cell -1 starts at 172.
        const int x = originX + cells[i].x * tileSize, y = originY + cells[i].y * tileSize;
        if (auto it = tiles_.find(key); it != tiles_.end() && samePaint(it->second.paint, paint)) {
            it->second.lastUsed = frame_;
            placed[i] = {it->second.surface.get(), x, y};
            continue;
        }
        cairo_surface_t* surface = newMappedImage(tileSize, tileSize);
        if (!surface) continue;
        placed[i] = {surface, x, y};
        work.emplace_back(surface, cells[i]);
        made.push_back(i);
    }
    if (work.empty()) return placed;
    // Painting comes before the budget is consulted, since a tile that does not fit is still
    // needed for this frame.
    paintTiles(work, paint, ctm);
    made_ += work.size();
    const PixelBox area{0, 0, tileSize, tileSize};
    for (std::size_t k = 0; k < work.size(); ++k) {
        key.x = work[k].second.x;
        key.y = work[k].second.y;
        // Room is made before tiles_[key] is taken, because makeRoom may erase tiles. A tile is 64
        // KiB, so the least budget of 4 MiB holds 64 of them if nothing else is kept.
        if (!makeRoom(sizeOf(area))) {
            frameOnly_.emplace_back(work[k].first);
            continue;
        }
        bytes_ += sizeOf(area);
        Entry& e = tiles_[key];
        if (e.surface) bytes_ -= sizeOf(e.area);  // a paint of the same hash, replaced
        e.paint = paint;
        e.takeLinearPart(ctm);
        e.area = area;
        e.surface.reset(work[k].first);
        e.lastUsed = frame_;
    }
    return placed;
}

// Images used in this frame are never pushed out: the frame is pasting them.
bool GradientImages::makeRoom(std::size_t bytes) {
    // Drops one item per turn, whichever of the images and tiles was used longest ago; on a tie
    // the image goes first. Once the oldest left belongs to this frame, nothing more can go and
    // the answer is false, though what was dropped on the way stays dropped.
    while (bytes_ + bytes > budget_) {
        auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                       [](const Entry& a, const Entry& b) { return a.lastUsed < b.lastUsed; });
        auto oldestTile = std::min_element(tiles_.begin(), tiles_.end(), [](const auto& a, const auto& b) {
            return a.second.lastUsed < b.second.lastUsed;
        });
        const bool tile = oldestTile != tiles_.end() &&
                          (oldest == entries_.end() || oldestTile->second.lastUsed < oldest->lastUsed);
        if (tile) {
            if (oldestTile->second.lastUsed >= frame_) return false;
            bytes_ -= sizeOf(oldestTile->second.area);
            tiles_.erase(oldestTile);
            continue;
        }
        if (oldest == entries_.end() || oldest->lastUsed >= frame_) return false;
        bytes_ -= sizeOf(oldest->area);
        entries_.erase(oldest);
    }
    return true;
}

void GradientImages::fitScreen(int width, int height) {
    // Four bytes a pixel: 1920 by 1080 gives 8,294,400 bytes, while 800 by 600 falls short of
    // leastBudget and is raised to it. The ceiling is applied last, so it wins even when set below
    // leastBudget, and 0 stays 0.
    const std::size_t screen = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)) * 4;
    budget_ = std::min(ceiling_, std::max(leastBudget, screen));
}

void GradientImages::endFrame() {
    frameOnly_.clear();
    // Something last used in frame 5 survives the end of frame 12 and goes at the end of frame 13.
    // Columns were never added to bytes_, so nothing is subtracted here.
    std::erase_if(columns_, [&](const Entry& e) { return e.lastUsed + keptFrames <= frame_; });
    std::erase_if(tiles_, [&](const auto& t) {
        const bool stale = t.second.lastUsed + keptFrames <= frame_;
        if (stale) bytes_ -= sizeOf(t.second.area);
        return stale;
    });
    // The test runs exactly once for each entry, so the subtraction inside it keeps bytes_ in step
    // with what is erased.
    std::erase_if(entries_, [&](const Entry& e) {
        const bool stale = e.lastUsed + keptFrames <= frame_;
        if (stale) bytes_ -= sizeOf(e.area);
        return stale;
    });
    // Comes after the sweeps, which compare against the frame just finished. From here on, that
    // frame's images may be dropped to make room.
    ++frame_;
}

}  // namespace render
