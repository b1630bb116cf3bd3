#pragma once
// Draws a stage's clip tree with Cairo and Pango, stretched to any target
// size (exact fit), and says whether anything changed since the last frame
// it drew, so that an idle screen costs nothing. On a target that keeps
// the last frame (a window's canvas), it redraws only the pixels that
// changed: each frame is surveyed clip by clip (Survey.h), and the damage
// is what differs from the last survey.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/clips/Stage.h"
#include "platform/render/ArtCache.h"
#include "platform/render/Interaction.h"
#include "platform/render/LayerCache.h"
#include "platform/render/Painter.h"
#include "platform/render/Survey.h"

namespace render {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using UniqueSurface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Where a frame's pixels go when no image holds the whole target (a window
// whose pixels the window system keeps): the renderer draws the frame a
// slice of rows at a time on a strip that the sink lends, and hands each
// slice back as soon as it is finished.
class SliceSink {
public:
    // The target's pixels, in device space.
    virtual cairo_rectangle_int_t area() const = 0;
    // An ARGB32 image of at least width × rows to draw the next slice on,
    // free to be drawn over; the renderer sets its device offset. Null when
    // there is none: the frame cannot be shown.
    virtual cairo_surface_t* strip(int width, int rows) = 0;
    // These pixels of the target (device space), drawn on `strip` at its
    // device offset, are finished.
    virtual void put(cairo_surface_t* strip, const cairo_region_t* pixels) = 0;
    // A frame's time passed with nothing drawn (Renderer::standing()).
    virtual void standing() {}

protected:
    ~SliceSink() = default;
};

class Renderer {
public:
    Renderer(const clips::Stage& stage, ArtCache& cache);

    // False when the stage's revision, the interaction and the target size
    // are all as they were when draw() last ran: the caller skips the frame.
    bool needsRedraw(int width, int height, const Interaction& now) const;

    // Draws the current frame onto `cr`, whose user space is the target's
    // pixels, width × height. The design area fills the target exactly.
    void draw(cairo_t* cr, int width, int height, const Interaction& now);

    // From now on the window's frames (draw(), drawChanges()) go to `sink`
    // slice by slice, whole frames too, and the context they are given only
    // places them (its matrix and clip; nothing is drawn on its target).
    // Null: they are drawn onto the context's target again.
    void sendSlicesTo(SliceSink* sink) { sink_ = sink; }

    // Like draw(), onto a target that still holds the last frame this
    // renderer drew: only what changed since then is drawn. Returns the
    // pixels drawn, in the target's device space (the renderer owns the
    // region until the next frame); empty when nothing changed. A first
    // frame or a new size draws everything.
    const cairo_region_t* drawChanges(cairo_t* cr, int width, int height, const Interaction& now);

    // The current frame as a new ARGB32 image, without counting as shown.
    UniqueSurface renderImage(int width, int height, const Interaction& now);

    // The current frame as a PNG of the design size; throws RenderError
    // naming the file when it cannot be written.
    void writePng(const std::filesystem::path& file, const Interaction& now);

    // On by default. Off, every frame rasterises every shape again (less
    // memory; what the benchmarks compare against).
    void keepLayerPictures(bool on) { keepLayers_ = on; }

    // A frame's time passed with nothing to draw: the kept gradient images
    // age by a frame and the scratch counts one more frame standing, so
    // that on a screen left as it is both go after a few (and come back,
    // to the same pixels, with the next change).
    void standing();

    std::uint64_t framesDrawn() const { return framesDrawn_; }
    // Frames drawChanges() found unchanged pixel for pixel, and did not draw.
    std::uint64_t framesSkipped() const { return framesSkipped_; }
    const LayerCache& layers() const { return layers_; }

private:
    struct RegionDeleter {
        void operator()(cairo_region_t* r) const { cairo_region_destroy(r); }
    };
    using UniqueRegion = std::unique_ptr<cairo_region_t, RegionDeleter>;

    // Pixels drawn around the damage and thrown away (see paintDamage()).
    static constexpr int damageMargin = 16;
    // The fewest rows a slice of a frame drawn in part has (see sliceRows()).
    static constexpr int minSliceRows = 256;
    // The most a strip of half the screen may take before slices are a
    // quarter of it (see sliceRows()).
    static constexpr std::size_t halfSliceBytes = 6u << 20;
    // The scratch a slice is drawn on, and the target it stands for
    // (Painter::standFor()).
    struct Slice {
        cairo_surface_t* surface = nullptr;
        Painter::SurfaceArea target;
    };
    // Where a slice lands: the frame's size, the target's pixels in device
    // space, and the target as the painter sees it.
    struct SliceTarget {
        int width = 0, height = 0;
        cairo_rectangle_int_t surface{};
        Painter::SurfaceArea target;
    };
    static int sliceRows(int screenWidth, int screenRows);

    void paint(cairo_t* cr, int width, int height, const Interaction& now, LayerCache* layers,
               const cairo_region_t* damage = nullptr, const Survey* survey = nullptr);
    void paintOn(cairo_t* cr, int width, int height, const Interaction& now, LayerCache* layers,
                 const cairo_region_t* damage, const Survey* survey,
                 std::optional<std::vector<cairo_rectangle_t>> baseClip, const Slice& slice);
    bool paintDamage(cairo_t* cr, int width, int height, const Interaction& now, LayerCache* layers,
                     const cairo_region_t* damage, const Survey* survey);
    void paintSlice(cairo_t* cr, cairo_surface_t* scratch, const SliceTarget& on, const Interaction& now,
                    LayerCache* layers, const cairo_region_t* damage, const Survey* survey,
                    const std::optional<std::vector<cairo_rectangle_t>>& baseClip, SliceSink& sink);
    void paintSlices(cairo_t* cr, int width, int height, const Interaction& now, LayerCache* layers,
                     const cairo_region_t* damage, const Survey* survey);
    Survey& surveyFrame(cairo_t* cr, int width, int height, const Interaction& now);
    void remember(int width, int height, const Interaction& now);
    void fitBudgets(int width, int height);

    const clips::Stage& stage_;
    ArtCache& cache_;
    // Pictures for the window's frames only: offscreen pictures of another
    // size would push them all out.
    LayerCache layers_;
    bool keepLayers_ = true;
    struct Shown {
        std::uint64_t revision = 0;
        int width = 0, height = 0;
        Interaction interaction;
        Survey survey;
    };
    std::unique_ptr<Shown> shown_;  // null before the first frame
    // This frame's survey while it is drawn; the one before last in between.
    Survey next_;
    UniqueRegion drawn_;
    // This frame's survey, its clips hidden under opaque shapes marked,
    // while draw() or drawChanges() paints; offscreen images leave nothing
    // out.
    const Survey* leftOut_ = nullptr;
    SliceSink* sink_ = nullptr;
    // While a slice is painted: where the stage's white goes in it.
    const cairo_region_t* white_ = nullptr;
    std::uint64_t framesDrawn_ = 0;
    std::uint64_t framesSkipped_ = 0;
};

}  // namespace render
