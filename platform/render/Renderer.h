#pragma once
// Draws a stage's clip tree with Cairo and Pango, stretched to any target
// size (exact fit), and says whether anything changed since the last frame
// it drew, so that an idle screen costs nothing.

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/clips/Stage.h"
#include "platform/render/ArtCache.h"
#include "platform/render/Interaction.h"
#include "platform/render/LayerCache.h"

namespace render {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using UniqueSurface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

class Renderer {
public:
    Renderer(const clips::Stage& stage, ArtCache& cache);

    // False when the stage's revision, the interaction and the target size
    // are all as they were when draw() last ran: the caller skips the frame.
    bool needsRedraw(int width, int height, const Interaction& now) const;

    // Draws the current frame onto `cr`, whose user space is the target's
    // pixels, width × height. The design area fills the target exactly.
    void draw(cairo_t* cr, int width, int height, const Interaction& now);

    // The current frame as a new ARGB32 image, without counting as shown.
    UniqueSurface renderImage(int width, int height, const Interaction& now);

    // The current frame as a PNG of the design size; throws RenderError
    // naming the file when it cannot be written.
    void writePng(const std::filesystem::path& file, const Interaction& now);

    // On by default. Off, every frame rasterises every shape again (less
    // memory; what the benchmarks compare against).
    void keepLayerPictures(bool on) { keepLayers_ = on; }

    std::uint64_t framesDrawn() const { return framesDrawn_; }
    const LayerCache& layers() const { return layers_; }

private:
    void paint(cairo_t* cr, int width, int height, const Interaction& now, LayerCache* layers);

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
    };
    std::unique_ptr<Shown> shown_;  // null before the first frame
    std::uint64_t framesDrawn_ = 0;
};

}  // namespace render
