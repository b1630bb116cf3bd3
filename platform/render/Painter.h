#pragma once
// One frame's drawing pass over the clip tree. Lives for one draw; the
// renderer makes it. Kept apart so that the renderer's bookkeeping (what
// was shown, redraw decisions) stays separate from how things look.

#include <cairo.h>
#include <pango/pangocairo.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/clips/Clip.h"
#include "platform/clips/Library.h"
#include "platform/render/ArtCache.h"
#include "platform/render/Interaction.h"
#include "platform/render/LayerCache.h"
#include "platform/render/Survey.h"

namespace render {

class Painter {
public:
    // With `layers`, settled leaf clips are pasted from pictures kept there.
    Painter(cairo_t* cr, const clips::Library& library, ArtCache& cache, const Interaction& interaction,
            LayerCache* layers = nullptr);

    // Draws the tree from `root` in design space (the caller sets the scale).
    void drawRoot(const clips::Clip& root);

    // Fills `out` with what the tree from `root` shows (see Survey.h); an
    // item whose signature `previous` holds keeps its box from there
    // instead of being measured again. With `takeOver`, a subtree placed
    // as in `previous` whose clips have not changed since is copied from
    // there whole, without walking it: the caller says so only when the
    // pointer, focus and caret are as they were for `previous`.
    void survey(const clips::Clip& root, const Survey& previous, Survey& out, bool takeOver);

    // Limits drawRoot() to `damage` (target pixels), which the caller has
    // already clipped the context to: clips whose art `survey` (this
    // frame's) places wholly outside it are not drawn. `baseClip` is the
    // clip the caller had set before the damage (device rectangles; none:
    // no clip): a
    // group opens on the pixels it would have without the damage, so that
    // what is drawn in it lands exactly as in a whole frame.
    void limitTo(const cairo_region_t* damage, const Survey* survey,
                 std::optional<std::vector<cairo_rectangle_t>> baseClip);

    // Leaves out the clips (their own art; a group: all of it) that this
    // frame's survey marks hidden under opaque shapes drawn later
    // (markHidden()); their kept pictures are let go.
    void leaveOut(const Survey* hiddenFrom) { hiddenFrom_ = hiddenFrom; }

    // Drawing on `surface`, a slice of the target's rows with the target's
    // pixel grid, in the target's place: kept pictures are looked up, and
    // gradients fitted to the surface, as on the whole target, whose device
    // offset and size `target` gives; a slice then draws what the whole
    // frame draws there.
    struct SurfaceArea {
        double offsetX = 0, offsetY = 0, width = 0, height = 0;
    };
    void standFor(cairo_surface_t* surface, const SurfaceArea& target) {
        slice_ = surface;
        target_ = target;
    }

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
    // The image surface drawn on now, or the target a slice stands for.
    SurfaceArea areaOf(cairo_surface_t* onto) const;
    static std::optional<PixelRect> pixelsTouched(const Bounds& device, double offsetX, double offsetY, double width,
                                                  double height);

    struct Aggregate {
        std::uint64_t hash = 0;
        Bounds box;
    };
    // A clip rectangle in force, with the matrix it was set under.
    struct ClipStep {
        cairo_matrix_t matrix{};
        double x = 0, y = 0, width = 0, height = 0;
    };
    void surveyPlaced(const clips::Placement2D& placement, const std::optional<std::array<double, 4>>& clipRect,
                      const std::optional<clips::ColorTransform>& transform, const clips::Clip& clip,
                      std::uint64_t context);
    void surveyClip(const clips::Clip& clip, std::uint64_t context);
    bool takeOverSubtree(const clips::Clip& clip, std::uint64_t placedAs);
    std::uint64_t signatureOf(const clips::Clip& clip, std::uint64_t context, std::uint64_t* unframed = nullptr) const;
    Bounds measureOwnArt(const clips::Clip& clip, std::vector<OpaqueBox>* opaque = nullptr,
                         std::vector<OwnShape>* shapes = nullptr);
    template <class Body>
    void measureOwnShape(int element, const clips::Placement2D& placement, Body&& body);
    static SurveyItem itemOf(clips::ClipId id, std::uint64_t signature, const Bounds& box);
    // A device box as the survey counts its pixels.
    static void surveyPixels(const Bounds& box, int& x1, int& y1, int& x2, int& y2);
    void addOpaqueBoxes(const clips::Shape& shape);
    clips::Shape withOpaqueOutline(const clips::Shape& shape) const;
    std::vector<Bounds> innerBoxes(const clips::Shape& shape, double inset) const;
    bool clipBox(Bounds& box) const;
    static bool fadesOutInside(const clips::Shape& shape);
    bool pathMeetsDamage(bool stroked) const;
    bool meetsDamage(const Bounds& box) const;
    void paintShape(const clips::Shape& shape, const PathData* data, bool stroked, bool edgeless, bool cut);
    bool cutsToDamage(const clips::Shape& shape, bool stroked, bool edgeless) const;
    bool boxOnPixels(const clips::Shape& shape) const;
    std::optional<std::vector<cairo_rectangle_int_t>> piecesAroundInside(const clips::Shape& shape, bool stroked) const;
    bool clipToDamage();
    bool clipIsPixelBoxes() const;
    std::optional<std::vector<cairo_rectangle_int_t>> pixelClip() const;
    bool clipStaysOnPixels() const;
    bool drawsFromCoverage(const clips::Shape& shape, bool stroked) const;
    void paintFromCoverage(const clips::Shape& shape, const clips::Symbol& owner, bool stroked);
    const Coverage* coverageOf(const clips::Shape& shape, const clips::Symbol& owner, bool outline,
                               const SurfaceArea& area);
    bool culled(const clips::Clip& clip) const;
    bool isHidden(const clips::Clip& clip) const;
    bool passesOver(const clips::Clip& clip);
    void reopenWithoutDamage();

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
    void drawLaidOut(const clips::Shape& shape, PangoLayout* layout, bool stroked, bool plain);
    void drawImage(const clips::Shape& shape, const clips::Symbol& owner);
    void drawTextField(const clips::Symbol& symbol, const std::string& text, clips::ClipId id);
    void drawSlider(const clips::Symbol& symbol, double value);

    bool setSource(const clips::Paint& paint);
    bool fillFromColumn(const clips::Paint& paint, bool box);
    bool fillRowsFromColumn(const clips::Paint& paint, const Bounds& box, int top, int bottom);
    bool fillFromGradientImage(const clips::Paint& paint, bool wholeImage);
    void pasteGlowTiles(const clips::Paint& paint, const GradientImages::PixelBox& fill);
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

    // Surveying.
    const Survey* previous_ = nullptr;
    Survey* out_ = nullptr;
    bool takeOver_ = false;
    Aggregate* aggregate_ = nullptr;            // inside a group: items fold into it
    bool ownArtOnly_ = false;                   // measuring a clip without its live children
    std::uint32_t order_ = 0;                   // drawing steps so far
    std::vector<OpaqueBox>* opaque_ = nullptr;  // collecting the own art's opaque boxes
    int opaqueElement_ = -1;                    // the shape being measured may be opaque
    std::vector<OwnShape>* shapes_ = nullptr;   // collecting the own shapes one by one
    bool measuredRound_ = false;                // the shape just measured is an upright ellipse's fill

    // Drawing within a damage region.
    const cairo_region_t* damage_ = nullptr;
    const Survey* survey_ = nullptr;
    std::optional<std::vector<cairo_rectangle_t>> baseClip_;
    std::vector<ClipStep> clipSteps_;
    const Survey* hiddenFrom_ = nullptr;
    cairo_surface_t* slice_ = nullptr;
    SurfaceArea target_;
};

// Whether a placement draws its clip through a group of its own.
bool opensGroup(const clips::Placement2D& placement, const std::optional<clips::ColorTransform>& transform);

// The frame a button shows: 1 up, 2 over, 3 down, or 1 when the symbol has
// too few frames for the state.
int buttonStateFrame(const clips::Clip& button, const Interaction& interaction);

}  // namespace render
