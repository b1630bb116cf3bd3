#include "platform/render/GradientImages.h"

#include <algorithm>
#include <cmath>

#include "platform/render/MappedImage.h"
#include "platform/render/RadialPixels.h"

namespace render {

namespace {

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
    for (Entry& e : entries_) {
        if (e.row == row && e.xx == ctm.xx && e.yx == ctm.yx && e.xy == ctm.xy && e.yy == ctm.yy &&
            (!row || e.x0 == ctm.x0) && within(wanted, e.area) && samePaint(e.paint, paint)) {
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
    if (row || !paintRadialPixels(surface, paint, ctm, area.x, area.y, radialPixelThreads(pixels))) {
        cairo_t* cr = cairo_create(surface);
        cairo_matrix_t onImage = ctm;
        onImage.x0 = ctm.x0 - originX - area.x;
        // A row is the same at every height; a picture is on whole pixels.
        onImage.y0 = row ? ctm.y0 : -area.y;
        if (!row) onImage.x0 = -area.x;
        cairo_set_matrix(cr, &onImage);
        cairo_set_source(cr, gradient);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
    ++made_;
    if (!kept) {
        frameOnly_.emplace_back(surface);
        return {surface, originX + area.x, originY + area.y};
    }
    bytes_ += sizeOf(area);
    Entry e;
    e.paint = paint;
    e.xx = ctm.xx;
    e.yx = ctm.yx;
    e.xy = ctm.xy;
    e.yy = ctm.yy;
    e.area = area;
    e.row = row;
    e.x0 = row ? ctm.x0 : 0;
    e.surface.reset(surface);
    e.lastUsed = frame_;
    entries_.push_back(std::move(e));
    return {surface, originX + area.x, originY + area.y};
}

bool GradientImages::keeps(const clips::Paint& paint, const cairo_matrix_t& ctm) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.row && e.xx == ctm.xx && e.yx == ctm.yx && e.xy == ctm.xy && e.yy == ctm.yy &&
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
    if (!(std::abs(ox) < 1e9 && std::abs(oy) < 1e9)) return {};
    const int originX = int(ox), originY = int(oy);
    const PixelBox wanted{box.x - originX, box.y - originY, box.width, box.height};
    if (Placed found = find(paint, ctm, wanted, false, originX, originY); found.surface) return found;
    const PixelBox roomy =
        common({wanted.x - margin, wanted.y - margin, wanted.width + 2 * margin, wanted.height + 2 * margin}, fill);
    const bool moved = keeps(paint, ctm);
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
    cairo_matrix_t where = ctm;
    where.y0 = 0;
    const PixelBox wanted{box.x, 0, box.width, 1};
    if (Placed found = find(paint, where, wanted, true, 0, 0); found.surface) {
        found.y = box.y;
        return found;
    }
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
    for (Entry& e : columns_) {
        if (e.area == area && e.xx == ctm.xx && e.yx == ctm.yx && e.xy == ctm.xy && e.yy == ctm.yy &&
            e.y0 == ctm.y0 && samePaint(e.paint, paint)) {
            e.lastUsed = frame_;
            return {e.surface.get(), 0, top};
        }
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return {};
    }
    paintColumn(surface, gradient, ctm, top);
    Entry e;
    e.paint = paint;
    e.xx = ctm.xx;
    e.yx = ctm.yx;
    e.xy = ctm.xy;
    e.yy = ctm.yy;
    e.area = area;
    e.y0 = ctm.y0;
    e.surface.reset(surface);
    e.lastUsed = frame_;
    columns_.push_back(std::move(e));
    return {surface, 0, top};
}

void paintColumn(cairo_surface_t* column, cairo_pattern_t* gradient, const cairo_matrix_t& ctm, int top) {
    cairo_t* cr = cairo_create(column);
    cairo_matrix_t m = ctm;
    m.x0 = 0;
    m.y0 -= top;
    cairo_set_matrix(cr, &m);
    cairo_set_source(cr, gradient);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(column);
}

// Images used in this frame are never pushed out: the frame is pasting them.
bool GradientImages::makeRoom(std::size_t bytes) {
    while (bytes_ + bytes > budget_) {
        auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                       [](const Entry& a, const Entry& b) { return a.lastUsed < b.lastUsed; });
        if (oldest == entries_.end() || oldest->lastUsed >= frame_) return false;
        bytes_ -= sizeOf(oldest->area);
        entries_.erase(oldest);
    }
    return true;
}

void GradientImages::fitScreen(int width, int height) {
    const std::size_t screen = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)) * 4;
    budget_ = std::min(ceiling_, std::max(leastBudget, screen));
}

void GradientImages::endFrame() {
    frameOnly_.clear();
    std::erase_if(columns_, [&](const Entry& e) { return e.lastUsed + keptFrames <= frame_; });
    std::erase_if(entries_, [&](const Entry& e) {
        const bool stale = e.lastUsed + keptFrames <= frame_;
        if (stale) bytes_ -= sizeOf(e.area);
        return stale;
    });
    ++frame_;
}

}  // namespace render
