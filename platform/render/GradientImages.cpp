#include "platform/render/GradientImages.h"

#include <algorithm>

namespace render {

namespace {

bool sameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
    return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0;
}

}  // namespace

cairo_surface_t* GradientImages::image(const clips::Paint& paint, cairo_pattern_t* gradient,
                                       const cairo_matrix_t& ctm, const PixelBox& box) {
    if (!gradient || box.width <= 0 || box.height <= 0) return nullptr;
    auto& list = entries_[&paint];
    for (Entry& e : list) {
        if (e.box == box && sameMatrix(e.ctm, ctm)) {
            e.used = true;
            return e.surface.get();
        }
    }
    if (bytes_ + sizeOf(box) > budget_) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.width, box.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_matrix_t onImage = ctm;
    onImage.x0 -= box.x;
    onImage.y0 -= box.y;
    cairo_set_matrix(cr, &onImage);
    cairo_set_source(cr, gradient);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    bytes_ += sizeOf(box);
    list.push_back(Entry{ctm, box, std::unique_ptr<cairo_surface_t, SurfaceDeleter>(surface), true});
    return surface;
}

void GradientImages::endFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto& list = it->second;
        for (const Entry& e : list)
            if (!e.used) bytes_ -= sizeOf(e.box);
        std::erase_if(list, [](const Entry& e) { return !e.used; });
        for (Entry& e : list) e.used = false;
        it = list.empty() ? entries_.erase(it) : std::next(it);
    }
}

std::size_t GradientImages::count() const {
    std::size_t n = 0;
    for (const auto& [paint, list] : entries_) n += list.size();
    return n;
}

}  // namespace render
