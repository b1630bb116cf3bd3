#include "platform/render/LayerCache.h"

namespace render {

namespace {

bool sameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
    return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0;
}

}  // namespace

std::size_t LayerCache::sizeOf(const Entry& e) {
    if (!e.picture) return 0;
    return static_cast<std::size_t>(cairo_image_surface_get_stride(e.picture.get())) *
           static_cast<std::size_t>(cairo_image_surface_get_height(e.picture.get()));
}

LayerCache::Layer* LayerCache::use(clips::ClipId clip, int frame, const cairo_matrix_t& ctm, bool& needsPicture) {
    needsPicture = false;
    Entry& e = entries_[clip];
    e.used = true;
    if (e.sightings > 0 && e.frame == frame && sameMatrix(e.ctm, ctm)) {
        if (e.made) return &e.layer;
        if (++e.sightings < 2) return nullptr;
        needsPicture = true;
        return &e.layer;
    }
    bytes_ -= sizeOf(e);
    e.picture.reset();
    e.made = false;
    e.layer = {};
    e.frame = frame;
    e.ctm = ctm;
    e.sightings = 1;
    return nullptr;
}

const LayerCache::Layer* LayerCache::peek(clips::ClipId clip, int frame, const cairo_matrix_t& ctm) const {
    auto it = entries_.find(clip);
    if (it == entries_.end()) return nullptr;
    const Entry& e = it->second;
    return e.made && e.frame == frame && sameMatrix(e.ctm, ctm) ? &e.layer : nullptr;
}

void LayerCache::keep(clips::ClipId clip, cairo_surface_t* picture, int x, int y) {
    auto it = entries_.find(clip);
    if (it == entries_.end()) {
        if (picture) cairo_surface_destroy(picture);
        return;
    }
    Entry& e = it->second;
    bytes_ -= sizeOf(e);
    e.picture.reset(picture);
    e.made = true;
    bytes_ += sizeOf(e);
    e.layer = Layer{picture, x, y};
}

void LayerCache::endFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.used) {
            bytes_ -= sizeOf(it->second);
            it = entries_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

std::size_t LayerCache::layerCount() const {
    std::size_t n = 0;
    for (const auto& [id, e] : entries_)
        if (e.made) ++n;
    return n;
}

}  // namespace render
