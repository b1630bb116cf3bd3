#pragma once
// Which clip is under a design-space point. Children are walked front-most
// first in local coordinates; hidden clips and clips that take no pointer
// input are skipped with everything inside them; clip rectangles confine
// what they hold. A clip is hit where the shapes of its current frame are
// (a button: its up frame; a text field or slider: its box).

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "platform/clips/Stage.h"
#include "platform/render/ArtCache.h"
#include "platform/render/Point.h"

namespace render {

class HitTester {
public:
    HitTester(const clips::Stage& stage, ArtCache& cache);
    ~HitTester();
    HitTester(const HitTester&) = delete;
    HitTester& operator=(const HitTester&) = delete;

    // The innermost clip under the point; null when none.
    const clips::Clip* clipAt(Point design);
    // The point in the clip's own space, as hit testing and drawing place
    // it; empty when a placement on the way collapses it.
    std::optional<Point> toLocal(const clips::Clip& clip, Point design) const;

private:
    const clips::Clip* hitLive(const clips::Clip& clip, Point local);
    const clips::Clip* hitTimeline(const clips::Clip& clip, Point local);
    const clips::Clip* hitFrame(const clips::Symbol& symbol, int frame, const clips::Clip& live, Point local);
    bool hitStatic(const clips::Symbol& symbol, Point local, int depth);
    // The point in the element's own space; empty when the element's clip
    // rectangle leaves it out or its placement collapses it.
    std::optional<Point> intoElement(const clips::Element& element, int frame, Point local) const;
    const clips::Symbol* symbolAt(int index) const;
    bool shapeContains(const clips::Shape& shape, const clips::Symbol& owner, Point local);

    const clips::Stage& stage_;
    ArtCache& cache_;
    // What the last tests found in each timeline's subtree at a point of its
    // own space: while the subtree's clips have not changed
    // (Clip::subtreeChanges()) and no clip started or stopped taking the
    // pointer, the same point finds the same clip. The pointer stands
    // while a narration plays, and only the subtrees that play are tested
    // again.
    struct Found {
        std::uint64_t subtreeChanges = 0;
        double x = 0, y = 0;
        clips::ClipId hit = 0;
    };
    std::unordered_map<clips::ClipId, Found> found_;
    std::uint64_t foundAtPointerChanges_ = 0;
    cairo_surface_t* scratchSurface_;
    cairo_t* scratch_;
};

}  // namespace render
