#pragma once
// One frame's drawing pass over the clip tree. Lives for one draw; the
// renderer makes it. Kept apart so that the renderer's bookkeeping (what
// was shown, redraw decisions) stays separate from how things look.

#include <cairo.h>

#include <array>
#include <optional>
#include <string>

#include "platform/clips/Clip.h"
#include "platform/clips/Library.h"
#include "platform/render/ArtCache.h"
#include "platform/render/Interaction.h"
#include "platform/render/LayerCache.h"

namespace render {

class Painter {
public:
    // With `layers`, settled leaf clips are pasted from pictures kept there.
    Painter(cairo_t* cr, const clips::Library& library, ArtCache& cache, const Interaction& interaction,
            LayerCache* layers = nullptr);

    // Draws the tree from `root` in design space (the caller sets the scale).
    void drawRoot(const clips::Clip& root);

private:
    struct Bounds {
        double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
        bool empty() const { return x2 <= x1 || y2 <= y1; }
    };
    // Pixels [x1, x2) × [y1, y2) of a surface.
    struct PixelRect {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        int width() const { return x2 - x1; }
        int height() const { return y2 - y1; }
    };
    static std::optional<PixelRect> pixelsTouched(const Bounds& device, double offsetX, double offsetY, double width,
                                                  double height);

    void drawLive(const clips::Clip& clip);
    void drawChild(const clips::Clip& clip);
    bool makePicture(const clips::Clip& clip, const LayerCache::Where& where);
    cairo_surface_t* rasterise(const clips::Clip& clip, const LayerCache::Where& where, const PixelRect& rect);
    void drawFrame(const clips::Symbol& symbol, int frame, const clips::Clip* live, int depth);
    void drawStatic(const clips::Symbol& symbol, int depth);
    template <class Body>
    void placed(const clips::Placement2D& placement, const std::optional<std::array<double, 4>>& clipRect,
                const std::optional<clips::ColorTransform>& transform, Body&& body);
    template <class Body>
    void paintGroup(double alpha, const std::optional<clips::ColorTransform>& transform, Body&& body);
    template <class Body>
    Bounds measure(Body&& body);

    void drawShape(const clips::Shape& shape, const clips::Symbol& owner);
    void drawText(const clips::Shape& shape);
    void drawImage(const clips::Shape& shape, const clips::Symbol& owner);
    void drawTextField(const clips::Symbol& symbol, const std::string& text, clips::ClipId id);
    void drawSlider(const clips::Symbol& symbol, double value);

    bool setSource(const clips::Paint& paint);
    bool fillFromGradientImage(const clips::Paint& paint);
    Bounds deviceBox(double x1, double y1, double x2, double y2) const;
    // While measuring, drawing only grows the bounds by what it would cover.
    void addUserBox(double x1, double y1, double x2, double y2);
    void addDeviceBox(double x1, double y1, double x2, double y2);
    void addPathExtents(bool stroked);

    cairo_t* cr_;
    const clips::Library& library_;
    ArtCache& cache_;
    const Interaction& interaction_;
    LayerCache* layers_;
    bool measuring_ = false;
    Bounds bounds_;
};

// The frame a button shows: 1 up, 2 over, 3 down, or 1 when the symbol has
// too few frames for the state.
int buttonStateFrame(const clips::Clip& button, const Interaction& interaction);

}  // namespace render
