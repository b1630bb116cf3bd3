/*
 * Finds the innermost clip under a point by walking the live tree from the root, carrying the
 * point into each element's space through its inverted placement. clipAt() starts the walk;
 * hitLive(), hitTimeline() and hitFrame() call one another down the tree, and hitStatic() takes
 * over where an element's symbol has no live clip. Results for clips with children stay in found_,
 * which clipAt() clears before a walk, not during one. toLocal() goes the other way, from a known
 * clip up its parents, and uses the same placements. Shape tests share one scratch Cairo context.
 */
#include "platform/render/HitTester.h"

#include <vector>

#include "platform/render/Geometry.h"
#include "platform/render/LiveChildren.h"

namespace render {

namespace {

// Symbols refer to one another by index, so one that contains itself would recurse without end.
// Depths 1 to 32 are tested; anything deeper counts as a miss.
constexpr int maxStaticDepth = 32;
// Checked only at the start of clipAt(), so a single walk may file more than this before the next
// one clears them.
constexpr std::size_t maxFound = 8192;

bool covers(const clips::Element& e, int frame) { return e.firstFrame <= frame && frame <= e.lastFrame; }

// Half-open: a box at 0 with width 10 holds 0 but not 10, so boxes side by side never both claim a
// point. A zero or negative size holds nothing.
bool inBox(Point p, double x, double y, double w, double h) {
    return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h;
}

// Buttons are hit by their up frame whatever state they show.
int hitFrameOf(const clips::Clip& clip) { return clip.symbol().kind == clips::SymbolKind::Button ? 1 : clip.frame(); }

}  // namespace

// One pixel is enough, because cairo_in_fill() and cairo_in_stroke() test the path alone and
// ignore the surface's size.
HitTester::HitTester(const clips::Stage& stage, ArtCache& cache)
    : stage_(stage),
      cache_(cache),
      scratchSurface_(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1)),
      scratch_(cairo_create(scratchSurface_)) {}

HitTester::~HitTester() {
    cairo_destroy(scratch_);
    cairo_surface_destroy(scratchSurface_);
}

const clips::Clip* HitTester::clipAt(Point design) {
    const clips::Clip* root = stage_.rootClip();
    // The difference stays put while both counters advance together; such changes are left to the
    // subtreeChanges() check in hitTimeline().
    const std::uint64_t pointerChanges = stage_.hitRevision() - stage_.revision();
    // Clips that are gone leave their entries: drop them all now and then.
    if (pointerChanges != foundAtPointerChanges_ || found_.size() > maxFound) found_.clear();
    foundAtPointerChanges_ = pointerChanges;
    return root ? hitLive(*root, design) : nullptr;
}

// Text fields and sliders answer by their box alone, without a walk through children. Buttons and
// plain clips go on to their elements.
const clips::Clip* HitTester::hitLive(const clips::Clip& clip, Point p) {
    if (!clip.visible() || !clip.takesPointer()) return nullptr;
    const clips::Symbol& s = clip.symbol();
    switch (s.kind) {
        case clips::SymbolKind::TextField:
            return inBox(p, 0, 0, s.textField.width, s.textField.height) ? &clip : nullptr;
        case clips::SymbolKind::Slider: return inBox(p, 0, 0, s.slider.width, s.slider.height) ? &clip : nullptr;
        case clips::SymbolKind::Button:
        case clips::SymbolKind::Clip: break;
    }
    return hitTimeline(clip, p);
}

// Only a clip with children keeps what it found: a leaf costs about what
// filing it would, and a screen of thousands of tiles would file them all.
const clips::Clip* HitTester::hitTimeline(const clips::Clip& clip, Point p) {
    if (clip.children().empty()) return hitFrame(clip.symbol(), hitFrameOf(clip), clip, p);
    auto known = found_.find(clip.id());
    // The point is compared in the clip's own space, so when an ancestor moves under a resting
    // pointer the local point differs and the entry is passed over.
    if (known != found_.end() && known->second.subtreeChanges == clip.subtreeChanges() && known->second.x == p.x &&
        known->second.y == p.y)
        return known->second.hit ? stage_.find(known->second.hit) : nullptr;
    const clips::Clip* hit = hitFrame(clip.symbol(), hitFrameOf(clip), clip, p);
    // Looked up afresh rather than written through `known`: the walk below may have added entries,
    // and a rehash invalidates iterators.
    found_[clip.id()] = Found{clip.subtreeChanges(), p.x, p.y, hit ? hit->id() : 0};
    return hit;
}

// The clip rectangle is tested before the point is transformed, so it lies in the parent's space.
// With a placement that only shifts by (100, 50), the point (130, 60) comes out as (30, 10).
std::optional<Point> HitTester::intoElement(const clips::Element& e, int frame, Point p) const {
    if (e.clipRect) {
        const auto& r = *e.clipRect;
        if (!inBox(p, r[0], r[1], r[2], r[3])) return std::nullopt;
    }
    cairo_matrix_t m;
    if (!placementMatrix(clips::placementAt(e, frame), m)) return std::nullopt;
    if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    cairo_matrix_transform_point(&m, &p.x, &p.y);
    return p;
}

const clips::Symbol* HitTester::symbolAt(int index) const {
    const auto& symbols = stage_.library().symbols;
    return index >= 0 && index < static_cast<int>(symbols.size()) ? &symbols[index] : nullptr;
}

// The first hit from the back of the list wins, since later elements are drawn over earlier ones.
// Shapes and static art are credited to `live`, while a live child answers for itself; if that
// child misses, the walk goes on to the elements beneath it.
const clips::Clip* HitTester::hitFrame(const clips::Symbol& s, int frame, const clips::Clip& live, Point p) {
    // The cursor only steps downwards, so it relies on the loop below visiting element indices in
    // falling order.
    LiveChildren children(&live, LiveChildren::Direction::Backward);
    const clips::ElementsOn on(s, frame);
    for (std::size_t k = on.size(); k-- > 0;) {
        const int i = on[k];
        const clips::Element& e = s.elements[i];
        if (!covers(e, frame)) continue;
        const auto q = intoElement(e, frame, p);
        if (!q) continue;
        if (e.kind == clips::Element::Kind::Shape) {
            if (shapeContains(e.shape, s, *q)) return &live;
        } else if (const clips::Clip* child = children.at(i)) {
            if (const clips::Clip* hit = hitLive(*child, *q)) return hit;
        } else if (const clips::Symbol* art = symbolAt(e.symbol)) {
            // Art with no live clip of its own counts as the clip's.
            if (hitStatic(*art, *q, 1)) return &live;
        }
    }
    return nullptr;
}

// Static art has no playhead, so it is tested at frame 1 all the way down. The answer is only yes
// or no, because there is no clip here to name; hitFrame() supplies the live one.
bool HitTester::hitStatic(const clips::Symbol& s, Point p, int depth) {
    if (depth > maxStaticDepth) return false;
    if (s.kind == clips::SymbolKind::TextField) return inBox(p, 0, 0, s.textField.width, s.textField.height);
    if (s.kind == clips::SymbolKind::Slider) return inBox(p, 0, 0, s.slider.width, s.slider.height);
    const clips::ElementsOn on(s, 1);
    for (std::size_t k = on.size(); k-- > 0;) {
        const clips::Element& e = s.elements[std::size_t(on[k])];
        if (!covers(e, 1)) continue;
        const auto q = intoElement(e, 1, p);
        if (!q) continue;
        if (e.kind == clips::Element::Kind::Shape) {
            if (shapeContains(e.shape, s, *q)) return true;
        } else if (const clips::Symbol* child = symbolAt(e.symbol); child && hitStatic(*child, *q, depth + 1)) {
            return true;
        }
    }
    return false;
}

// Text and images count as full boxes: the given size if both sides are positive, otherwise the
// measured one. Other shapes are tested by their outline.
bool HitTester::shapeContains(const clips::Shape& s, const clips::Symbol& owner, Point p) {
    using K = clips::Shape::Kind;
    if (s.kind == K::Text) {
        if (s.w > 0 && s.h > 0) return inBox(p, s.x, s.y, s.w, s.h);
        if (s.text.empty()) return false;
        const PangoRectangle& logical = cache_.textExtents(s).logical;
        return inBox(p, s.x + logical.x, s.y + logical.y, logical.width, logical.height);
    }
    if (s.kind == K::Image) {
        if (s.w > 0 && s.h > 0) return inBox(p, s.x, s.y, s.w, s.h);
        cairo_surface_t* image = cache_.image(s.image, owner.name);
        return image && inBox(p, s.x, s.y, cairo_image_surface_get_width(image), cairo_image_surface_get_height(image));
    }
    const bool filled = s.fill.kind != clips::Paint::Kind::None;
    const bool stroked = s.strokeWidth > 0 && s.stroke.kind != clips::Paint::Kind::None;
    const PathData* data = s.kind == K::Path ? &cache_.path(s, owner.name) : nullptr;
    // Most shapes are far from the pointer: a box test spares building them.
    // Outlines reach past the box by half their width, miter spikes by up
    // to Cairo's miter limit (10) times that.
    const double margin = stroked ? 5 * s.strokeWidth : 0;
    // A stroke of width 4 gives a margin of 20, so a box from 0 to 100 is tested as -20 to 120.
    // Paths use their computed bounds, other shapes their own rectangle.
    const bool nearBox = data ? inBox(p, data->minX - margin, data->minY - margin, data->maxX - data->minX + 2 * margin,
                                      data->maxY - data->minY + 2 * margin)
                              : inBox(p, s.x - margin, s.y - margin, s.w + 2 * margin, s.h + 2 * margin);
    if (!nearBox) return false;
    cairo_new_path(scratch_);
    appendShapePath(scratch_, s, data);
    // A shape with no paint at all is an invisible hit area: its inside counts.
    bool inside = (filled || !stroked) && cairo_in_fill(scratch_, p.x, p.y);
    if (!inside && stroked) {
        // The context keeps its line width from one shape to the next, so it is set before each
        // stroke test.
        cairo_set_line_width(scratch_, s.strokeWidth);
        inside = cairo_in_stroke(scratch_, p.x, p.y);
    }
    cairo_new_path(scratch_);
    return inside;
}

// Collects the clip and its ancestors up to but not including the root, then applies the
// placements outermost first. Clip rectangles and visibility are not consulted, so a point outside
// the clip still gets a position. For the root the point comes back unchanged.
std::optional<Point> HitTester::toLocal(const clips::Clip& clip, Point design) const {
    std::vector<const clips::Clip*> chain;
    for (const clips::Clip* c = &clip; c && c->parent(); c = c->parent()) chain.push_back(c);
    Point p = design;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const clips::Clip& c = **it;
        cairo_matrix_t m;
        // Placed by the parent's hit frame, as in hitFrame(): a button's children stand where
        // frame 1 puts them, whatever it shows.
        if (!placementMatrix(clips::placementAt(*c.element(), hitFrameOf(*c.parent())), m)) return std::nullopt;
        if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) return std::nullopt;
        cairo_matrix_transform_point(&m, &p.x, &p.y);
    }
    return p;
}

}  // namespace render
