#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/render/Painter.h"
#include "platform/render/RenderError.h"

namespace render {

Renderer::Renderer(const clips::Stage& stage, ArtCache& cache) : stage_(stage), cache_(cache) {}

bool Renderer::needsRedraw(int width, int height, const Interaction& now) const {
    return !shown_ || shown_->revision != stage_.revision() || shown_->width != width || shown_->height != height ||
           shown_->interaction != now;
}

void Renderer::paint(cairo_t* cr, int width, int height, const Interaction& now, LayerCache* layers) {
    const clips::Library& library = stage_.library();
    cairo_save(cr);
    // The stage is white where the content draws nothing.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // A quarter of a device pixel is still far below what an edge shows,
    // and flattening curves that finely costs a good part of each frame.
    cairo_set_tolerance(cr, 0.25);
    if (width > 0 && height > 0 && library.width > 0 && library.height > 0) {
        cairo_scale(cr, width / library.width, height / library.height);
        if (const clips::Clip* root = stage_.rootClip()) Painter(cr, library, cache_, now, layers).drawRoot(*root);
    }
    cairo_restore(cr);
    cache_.endFrame();
}

void Renderer::draw(cairo_t* cr, int width, int height, const Interaction& now) {
    paint(cr, width, height, now, keepLayers_ ? &layers_ : nullptr);
    layers_.endFrame();
    if (!shown_) shown_ = std::make_unique<Shown>();
    shown_->revision = stage_.revision();
    shown_->width = width;
    shown_->height = height;
    shown_->interaction = now;
    ++framesDrawn_;
}

UniqueSurface Renderer::renderImage(int width, int height, const Interaction& now) {
    UniqueSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1)));
    cairo_t* cr = cairo_create(surface.get());
    paint(cr, width, height, now, nullptr);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

void Renderer::writePng(const std::filesystem::path& file, const Interaction& now) {
    const clips::Library& library = stage_.library();
    UniqueSurface image = renderImage(static_cast<int>(library.width), static_cast<int>(library.height), now);
    const cairo_status_t status = cairo_surface_write_to_png(image.get(), file.string().c_str());
    if (status != CAIRO_STATUS_SUCCESS)
        throw RenderError("screenshot " + file.string() + ": cannot be written (" + cairo_status_to_string(status) +
                          ")");
}

}  // namespace render
