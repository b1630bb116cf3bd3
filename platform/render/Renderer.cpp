#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/render/Painter.h"
#include "platform/render/RenderError.h"

namespace render {

namespace {

struct RegionFree {
    void operator()(cairo_region_t* r) const { cairo_region_destroy(r); }
};
using UniqueRegionOf = std::unique_ptr<cairo_region_t, RegionFree>;

// The clip the caller set, as device rectangles: nothing when there is
// none. False when it is not made of rectangles (then a group under damage
// could not be reopened on it).
bool deviceClip(cairo_t* cr, std::optional<std::vector<cairo_rectangle_t>>& rects) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    bool known = list->status == CAIRO_STATUS_SUCCESS;
    if (known) {
        rects.emplace(list->rectangles, list->rectangles + list->num_rectangles);
    } else {
        // Cairo cannot list "no clip" either: tell it by the extents.
        double x1, y1, x2, y2, ux1, uy1, ux2, uy2;
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        cairo_reset_clip(cr);
        cairo_clip_extents(cr, &ux1, &uy1, &ux2, &uy2);
        known = x1 == ux1 && y1 == uy1 && x2 == ux2 && y2 == uy2;
        rects.reset();
    }
    cairo_rectangle_list_destroy(list);
    cairo_restore(cr);
    return known;
}

// Where the target's width × height lands in device space, in whole pixels.
cairo_rectangle_int_t deviceArea(cairo_t* cr, int width, int height) {
    double x1 = 0, y1 = 0, x2 = width, y2 = height;
    cairo_user_to_device(cr, &x1, &y1);
    cairo_user_to_device(cr, &x2, &y2);
    const int left = int(std::floor(std::min(x1, x2))), top = int(std::floor(std::min(y1, y2)));
    return {left, top, int(std::ceil(std::max(x1, x2))) - left, int(std::ceil(std::max(y1, y2))) - top};
}

// The region's rectangles as the current path, in device space (the caller
// sets the identity matrix).
void addRegion(cairo_t* cr, const cairo_region_t* region) {
    for (int i = 0, n = cairo_region_num_rectangles(region); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region, i, &r);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
}

// Whether the region covers most of the area: then drawing it in part
// costs more than drawing it all.
bool mostOf(const cairo_region_t* region, const cairo_rectangle_int_t& area) {
    double pixels = 0;
    for (int i = 0, n = cairo_region_num_rectangles(region); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region, i, &r);
        pixels += double(r.width) * r.height;
    }
    return pixels > 0.6 * double(area.width) * area.height;
}

// The first row at or below `row` that the damage touches; past its
// bottom when none: a slice starts where damage is, not on a fixed grid.
int nextDamagedRow(const cairo_region_t* damage, int row) {
    int next = std::numeric_limits<int>::max();
    for (int i = 0, n = cairo_region_num_rectangles(damage); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(damage, i, &r);
        if (r.y + r.height > row) next = std::min(next, std::max(r.y, row));
    }
    return next;
}

// The slices of a frame drawn onto an image of the whole target: each is
// drawn on the renderer's scratch and copied into the image.
class OntoTarget final : public SliceSink {
public:
    OntoTarget(cairo_t* cr, LayerCache& layers) : cr_(cr), layers_(layers) {}

    cairo_rectangle_int_t area() const override {
        cairo_surface_t* target = cairo_get_target(cr_);
        double offsetX = 0, offsetY = 0;
        cairo_surface_get_device_offset(target, &offsetX, &offsetY);
        return {int(-offsetX), int(-offsetY), cairo_image_surface_get_width(target),
                cairo_image_surface_get_height(target)};
    }
    cairo_surface_t* strip(int width, int rows) override { return layers_.scratch(width, rows); }
    void put(cairo_surface_t* strip, const cairo_region_t* pixels) override {
        cairo_save(cr_);
        cairo_identity_matrix(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr_, strip, 0, 0);
        addRegion(cr_, pixels);
        cairo_fill(cr_);
        cairo_restore(cr_);
    }

private:
    cairo_t* cr_;
    LayerCache& layers_;
};

}  // namespace

Renderer::Renderer(const clips::Stage& stage, ArtCache& cache) : stage_(stage), cache_(cache) {}

bool Renderer::needsRedraw(int width, int height, const Interaction& now) const {
    return !shown_ || shown_->revision != stage_.revision() || shown_->width != width || shown_->height != height ||
           shown_->interaction != now;
}

void Renderer::paint(cairo_t* cr, int width, int height, const Interaction& now, LayerCache* layers,
                     const cairo_region_t* damage, const Survey* survey) {
    if (sink_) paintSlices(cr, width, height, now, layers, damage, survey);
    else if (!damage || !paintDamage(cr, width, height, now, layers, damage, survey))
        paintOn(cr, width, height, now, layers, nullptr, nullptr, std::nullopt, Slice{});
    cache_.endFrame();
}

// With no image of the target to draw on, a whole frame is the damage of
// all of it, drawn slice by slice as any damage is. Its pixels are a whole
// frame's, but where a slice's edge cuts a translucent group (a fading
// board): there a few may come out a unit off.
void Renderer::paintSlices(cairo_t* cr, int width, int height, const Interaction& now, LayerCache* layers,
                           const cairo_region_t* damage, const Survey* survey) {
    UniqueRegion all;
    if (!damage) {
        const cairo_rectangle_int_t whole = deviceArea(cr, width, height), shown = sink_->area();
        all.reset(cairo_region_create_rectangle(&whole));
        cairo_region_intersect_rectangle(all.get(), &shown);
        damage = all.get();
    }
    paintDamage(cr, width, height, now, layers, damage, survey);
}

void Renderer::paintOn(cairo_t* cr, int width, int height, const Interaction& now, LayerCache* layers,
                       const cairo_region_t* damage, const Survey* survey,
                       std::optional<std::vector<cairo_rectangle_t>> baseClip, const Slice& slice) {
    const clips::Library& library = stage_.library();
    cairo_save(cr);
    // The stage is white where the content draws nothing: within the damage,
    // not under an opaque shape, which sets every pixel it covers wholly
    // (white_, worked out once a frame by paintDamage()).
    cairo_save(cr);
    if (damage) {
        cairo_matrix_t user;
        cairo_get_matrix(cr, &user);
        cairo_identity_matrix(cr);
        addRegion(cr, white_ ? white_ : damage);
        cairo_clip(cr);
        cairo_set_matrix(cr, &user);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    cairo_restore(cr);
    // A quarter of a device pixel is still far below what an edge shows,
    // and flattening curves that finely costs a good part of each frame.
    cairo_set_tolerance(cr, 0.25);
    if (width > 0 && height > 0 && library.width > 0 && library.height > 0) {
        cairo_scale(cr, width / library.width, height / library.height);
        if (const clips::Clip* root = stage_.rootClip()) {
            Painter painter(cr, library, cache_, now, layers);
            if (damage) painter.limitTo(damage, survey, std::move(baseClip));
            if (slice.surface) painter.standFor(slice.surface, slice.target);
            painter.leaveOut(leftOut_);
            painter.drawRoot(*root);
        }
    }
    cairo_restore(cr);
}

// Cairo does not rasterise a shape cut by a clip exactly as the whole
// shape: on the rows the cut crosses, pixels well away from it may come out
// a unit off, as the rows are stepped otherwise. So the damage is drawn in
// bands across the whole width, some rows higher and lower, onto a scratch
// image on the target's own pixel grid (text rounds by it), and only the
// damage itself is copied over. Clips and shapes outside the damage are
// not drawn at all: the band's other pixels are thrown away. What comes
// out the same however it is cut (pictures, text, boxes of plain colour)
// the painter draws on the damage alone, and a shape not inside itself
// where the damage is not (Painter::drawShape()). A tall damage is drawn a
// slice of rows at a time, each with the same margins, so that the scratch
// is a slice of the screen and not all of it.
bool Renderer::paintDamage(cairo_t* cr, int width, int height, const Interaction& now, LayerCache* layers,
                           const cairo_region_t* damage, const Survey* survey) {
    std::optional<OntoTarget> onto;
    SliceSink* sink = sink_;
    if (!sink) {
        if (cairo_surface_get_type(cairo_get_target(cr)) != CAIRO_SURFACE_TYPE_IMAGE) return false;
        sink = &onto.emplace(cr, layers_);
    }
    std::optional<std::vector<cairo_rectangle_t>> baseClip;
    if (!deviceClip(cr, baseClip)) return false;
    const cairo_rectangle_int_t surface = sink->area();
    const Painter::SurfaceArea whole{double(-surface.x), double(-surface.y), double(surface.width),
                                     double(surface.height)};
    const int rows = sliceRows(surface.width, surface.height);
    UniqueRegion bare(cairo_region_copy(damage));
    if (survey) {
        UniqueRegion covered(cairo_region_create());
        for (const OpaqueBox& o : survey->opaque()) {
            const cairo_rectangle_int_t box{o.x1, o.y1, o.x2 - o.x1, o.y2 - o.y1};
            cairo_region_union_rectangle(covered.get(), &box);
        }
        cairo_region_subtract(bare.get(), covered.get());
    }
    cairo_rectangle_int_t extents;
    cairo_region_get_extents(damage, &extents);
    for (int top = extents.y; top < extents.y + extents.height; top = nextDamagedRow(damage, top + rows)) {
        cairo_surface_t* scratch = sink->strip(surface.width, rows + 2 * damageMargin);
        // Without a first strip nothing is drawn yet, and the caller may draw
        // the frame otherwise; without a later one the slices drawn stand.
        if (!scratch) return top != extents.y;
        const cairo_rectangle_int_t slice{surface.x, top, surface.width, rows};
        UniqueRegion part(cairo_region_copy(damage));
        cairo_region_intersect_rectangle(part.get(), &slice);
        UniqueRegion white(cairo_region_copy(part.get()));
        cairo_region_intersect(white.get(), bare.get());
        white_ = white.get();
        cairo_surface_set_device_offset(scratch, whole.offsetX, damageMargin - top);
        paintSlice(cr, scratch, {width, height, surface, whole}, now, layers, part.get(), survey, baseClip, *sink);
        cairo_surface_set_device_offset(scratch, 0, 0);
        white_ = nullptr;
    }
    return true;
}

// Rows of the target drawn at a time in a frame drawn in part: half the
// screen. Each slice walks the tree again and draws its margins again;
// quarters were measured to cost the grammar narration a third more time
// per frame, halves a tenth. On a large screen, where half a screen's strip
// would pass halfSliceBytes, a quarter: there the strip is most of what a
// changing screen keeps (the window keeps no picture of its own), and with
// the glows' tiles shared by the slices a quarter costs the narration about
// a point of CPU at 4K (13.0 → 13.9 %) for a strip of half the bytes.
int Renderer::sliceRows(int screenWidth, int screenRows) {
    const int half = (screenRows + 1) / 2;
    const std::size_t halfBytes = std::size_t(std::max(screenWidth, 0)) * 4 * std::size_t(half + 2 * damageMargin);
    return std::max(minSliceRows, halfBytes > halfSliceBytes ? (screenRows + 3) / 4 : half);
}

// The damage within one slice, drawn on the scratch, which the caller
// placed with its first row `damageMargin` rows above the slice, and then
// copied to the target.
void Renderer::paintSlice(cairo_t* cr, cairo_surface_t* scratch, const SliceTarget& on, const Interaction& now,
                          LayerCache* layers, const cairo_region_t* damage, const Survey* survey,
                          const std::optional<std::vector<cairo_rectangle_t>>& baseClip, SliceSink& sink) {
    UniqueRegion wide(cairo_region_create());
    for (int i = 0, n = cairo_region_num_rectangles(damage); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(damage, i, &r);
        r = {on.surface.x, r.y - damageMargin, on.surface.width, r.height + 2 * damageMargin};
        cairo_region_union_rectangle(wide.get(), &r);
    }
    cairo_region_intersect_rectangle(wide.get(), &on.surface);

    cairo_t* onScratch = cairo_create(scratch);
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    if (baseClip) {
        for (const cairo_rectangle_t& r : *baseClip) cairo_rectangle(onScratch, r.x, r.y, r.width, r.height);
        cairo_clip(onScratch);
    }
    addRegion(onScratch, wide.get());
    cairo_clip(onScratch);
    cairo_set_matrix(onScratch, &user);
    paintOn(onScratch, on.width, on.height, now, layers, damage, survey, baseClip, Slice{scratch, on.target});
    cairo_destroy(onScratch);
    cairo_surface_flush(scratch);
    sink.put(scratch, damage);
}

// Into next_, from what the last frame showed.
Survey& Renderer::surveyFrame(cairo_t* cr, int width, int height, const Interaction& now) {
    static const Survey none;
    Survey& survey = next_;
    survey.clear();
    const clips::Library& library = stage_.library();
    const clips::Clip* root = stage_.rootClip();
    if (!root || width <= 0 || height <= 0 || !(library.width > 0) || !(library.height > 0)) return survey;
    cairo_save(cr);
    cairo_set_tolerance(cr, 0.25);
    cairo_scale(cr, width / library.width, height / library.height);
    // Subtrees are taken over only while buttons and fields show the
    // states they had: those come from the pointer and focus, not the clips.
    const bool takeOver = shown_ && shown_->interaction == now;
    Painter(cr, library, cache_, now).survey(*root, shown_ ? shown_->survey : none, survey, takeOver);
    cairo_restore(cr);
    return survey;
}

// The frame just drawn, surveyed in next_, is the one shown now; the last
// one's survey is what the next frame fills.
void Renderer::remember(int width, int height, const Interaction& now) {
    if (!shown_) shown_ = std::make_unique<Shown>();
    shown_->revision = stage_.revision();
    shown_->width = width;
    shown_->height = height;
    shown_->interaction = now;
    std::swap(shown_->survey, next_);
}

// The window's frames set what the kept images may hold; offscreen images
// of other sizes (screenshots) leave it as it is.
void Renderer::fitBudgets(int width, int height) {
    layers_.fitScreen(width, height);
    cache_.gradientImages().fitScreen(width, height);
}

void Renderer::standing() {
    cache_.gradientImages().endFrame();
    cache_.coverage().endFrame();
    layers_.frameUnchanged();
    if (sink_) sink_->standing();
}

void Renderer::draw(cairo_t* cr, int width, int height, const Interaction& now) {
    fitBudgets(width, height);
    Survey& survey = surveyFrame(cr, width, height, now);
    markHidden(survey, deviceArea(cr, width, height));
    leftOut_ = &survey;
    paint(cr, width, height, now, keepLayers_ ? &layers_ : nullptr, nullptr, &survey);
    leftOut_ = nullptr;
    layers_.endFrame();
    remember(width, height, now);
    const cairo_rectangle_int_t whole = deviceArea(cr, width, height);
    drawn_.reset(cairo_region_create_rectangle(&whole));
    ++framesDrawn_;
}

const cairo_region_t* Renderer::drawChanges(cairo_t* cr, int width, int height, const Interaction& now) {
    if (!shown_ || shown_->width != width || shown_->height != height) {
        draw(cr, width, height, now);
        return drawn_.get();
    }
    if (!needsRedraw(width, height, now)) {
        drawn_.reset(cairo_region_create());
        return drawn_.get();
    }
    fitBudgets(width, height);
    Survey& survey = surveyFrame(cr, width, height, now);
    drawn_.reset(damageBetween(shown_->survey, survey, deviceArea(cr, width, height)));
    markHidden(survey, deviceArea(cr, width, height));
    leftOut_ = &survey;
    if (cairo_region_is_empty(drawn_.get())) {
        ++framesSkipped_;
        standing();
    } else if (mostOf(drawn_.get(), deviceArea(cr, width, height))) {
        // Drawn in part, most of a frame costs more than all of it.
        const cairo_rectangle_int_t whole = deviceArea(cr, width, height);
        drawn_.reset(cairo_region_create_rectangle(&whole));
        paint(cr, width, height, now, keepLayers_ ? &layers_ : nullptr, nullptr, &survey);
        layers_.endFrame();
        ++framesDrawn_;
    } else {
        paint(cr, width, height, now, keepLayers_ ? &layers_ : nullptr, drawn_.get(), &survey);
        layers_.endFrame();
        ++framesDrawn_;
    }
    leftOut_ = nullptr;
    remember(width, height, now);
    return drawn_.get();
}

UniqueSurface Renderer::renderImage(int width, int height, const Interaction& now) {
    UniqueSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1)));
    cairo_t* cr = cairo_create(surface.get());
    // An image of its own, not the window's frame.
    SliceSink* const sink = std::exchange(sink_, nullptr);
    paint(cr, width, height, now, nullptr);
    sink_ = sink;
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
