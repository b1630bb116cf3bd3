/*
 * Keeps rasterised pictures by clip id and counts their bytes against a budget. While a frame is
 * drawn, use() finds or resets a clip's entry, and when it asks for a picture the caller hands one
 * to keep(). endFrame() then drops the entries that neither use() nor keepAlive() marked. bytes_
 * has to equal the total size of the pictures held, so code that replaces or erases one adjusts it
 * as well.
 */
#include "platform/render/LayerCache.h"

#include <algorithm>

#include "platform/render/MappedImage.h"

namespace render {

namespace {

bool sameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
    return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0;
}

bool samePlace(const LayerCache::Where& a, const LayerCache::Where& b) {
    return sameMatrix(a.ctm, b.ctm) && a.offsetX == b.offsetX && a.offsetY == b.offsetY;
}

}  // namespace

std::size_t LayerCache::sizeOf(const Entry& e) {
    if (!e.picture) return 0;
    return static_cast<std::size_t>(cairo_image_surface_get_stride(e.picture.get())) *
           static_cast<std::size_t>(cairo_image_surface_get_height(e.picture.get()));
}

LayerCache::Layer* LayerCache::use(clips::ClipId clip, int frame, const Where& where, bool& needsPicture) {
    needsPicture = false;
    Entry& e = entries_[clip];
    e.used = true;
    if (e.sightings > 0 && e.frame == frame && samePlace(e.where, where)) {
        // Tests `made` rather than the picture, since a clip that draws nothing is kept with a
        // null surface and needs no second try.
        if (e.made) return &e.layer;
        // The first sighting set this to 1, so the second in a row reaches 2 and asks for a
        // picture. If none is kept, each later match asks again.
        if (++e.sightings < 2) return nullptr;
        needsPicture = true;
        return &e.layer;
    }
    // Must come before the reset, as sizeOf() reads the picture.
    bytes_ -= sizeOf(e);
    e.picture.reset();
    e.made = false;
    e.layer = {};
    e.frame = frame;
    e.where = where;
    e.sightings = 1;
    return nullptr;
}

const LayerCache::Box* LayerCache::inkOf(clips::ClipId clip, int frame, const cairo_matrix_t& ctm) const {
    auto it = entries_.find(clip);
    if (it == entries_.end()) return nullptr;
    const Entry& e = it->second;
    return e.made && e.frame == frame && sameMatrix(e.where.ctm, ctm) ? &e.layer.ink : nullptr;
}

void LayerCache::keep(clips::ClipId clip, cairo_surface_t* picture, int x, int y, const Box& ink) {
    auto it = entries_.find(clip);
    if (it == entries_.end()) {
        // The picture is owned from the call on, so it is released even when no entry is left to
        // hold it.
        if (picture) cairo_surface_destroy(picture);
        return;
    }
    Entry& e = it->second;
    bytes_ -= sizeOf(e);
    e.picture.reset(picture);
    e.made = true;
    bytes_ += sizeOf(e);
    e.layer = Layer{picture, x, y, ink};
}

void LayerCache::fitScreen(int width, int height) {
    const std::size_t screen = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)) * 4;
    // For 1920 × 1080, a screenful is 8,294,400 bytes and the budget 24,883,200. The ceiling is
    // applied last, so it wins even over leastBudget.
    budget_ = std::min(ceiling_, std::max(leastBudget, 3 * screen));
}

void LayerCache::keepAlive(clips::ClipId clip) {
    auto it = entries_.find(clip);
    if (it != entries_.end()) it->second.used = true;
}

void LayerCache::endFrame() {
    standing_ = 0;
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

void LayerCache::frameUnchanged() {
    if (++standing_ < scratchKeptWhileStanding) return;
    scratch_.reset();
    entries_.clear();
    bytes_ = 0;
}

cairo_surface_t* LayerCache::scratch(int width, int height) {
    standing_ = 0;
    if (scratch_) {
        const int w = cairo_image_surface_get_width(scratch_.get()), h = cairo_image_surface_get_height(scratch_.get());
        if (w >= width && h >= height) return scratch_.get();
        // Grows in both directions and never shrinks here: holding 800 × 100 and asked for 400 ×
        // 200, it makes 800 × 200. The surface handed out earlier is destroyed then.
        width = std::max(width, w);
        height = std::max(height, h);
    }
    scratch_.reset(newMappedImage(width, height));
    return scratch_.get();
}

std::size_t LayerCache::scratchBytes() const {
    if (!scratch_) return 0;
    return std::size_t(cairo_image_surface_get_stride(scratch_.get())) *
           std::size_t(cairo_image_surface_get_height(scratch_.get()));
}

std::size_t LayerCache::layerCount() const {
    std::size_t n = 0;
    for (const auto& [id, e] : entries_)
        if (e.made) ++n;
    return n;
}

}  // namespace render
