#pragma once
// What a frame shows, clip by clip, without drawing it: for every live clip
// a signature of everything the pixels of its own art follow from (symbol,
// frame shown, matrix, the clips and groups around it, a field's text and
// caret, a slider's value) and the device box that art covers. A clip seen
// through a group (alpha, colour transform) stands for its whole subtree:
// inside a group every pixel depends on the rest of the group. Two surveys
// side by side give the damage: the boxes of what changed, came or went,
// less what an unchanged opaque shape drawn after them covers.

#include <cairo.h>

#include <cstdint>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/clips/Clip.h"

namespace render {

class OpaqueGrid;

// Device pixels [x1, x2) × [y1, y2) that a solid opaque fill covers wholly,
// so that once it is drawn nothing drawn before it shows there.
struct OpaqueBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int element = 0;          // the shape's element in its clip's symbol
    std::uint32_t order = 0;  // when the shape is drawn in this frame
};

// One of a clip's own shapes (or art its frame places with no live clip of
// its own): how it is placed on the frame shown, and the device pixels it
// may touch.
struct OwnShape {
    int element = 0;
    std::uint64_t placement = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The fill of an upright ellipse: what it touches lies within the
    // ellipse its box holds, so where it moves its box's corners are not
    // damage (a drifting glow).
    bool round = false;
    bool sameAs(const OwnShape& o) const {
        return placement == o.placement && x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
    }
};

struct SurveyItem {
    clips::ClipId id = 0;
    std::uint64_t signature = 0;
    // The signature but for the frame shown (0: not a timeline); where two
    // frames of a clip share it, only the own shapes placed otherwise, come
    // or gone, differ between them: Survey::shapes()[shapeFirst,
    // shapeFirst + shapeCount).
    std::uint64_t unframed = 0;
    std::uint32_t shapeFirst = 0, shapeCount = 0;
    // Device pixels [x1, x2) × [y1, y2) that drawing the art may touch; empty
    // when x2 <= x1 or y2 <= y1.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // When the art's last shape is drawn: steps count up in drawing order
    // over the whole frame.
    std::uint32_t last = 0;
    // The art's opaque boxes: Survey::opaque()[opaqueFirst, opaqueFirst + opaqueCount).
    std::uint32_t opaqueFirst = 0, opaqueCount = 0;
    // Wholly under opaque shapes drawn later (markHidden()).
    bool hidden = false;
    bool empty() const { return x2 <= x1 || y2 <= y1; }

    // What the next frame's survey needs to take the clip's whole subtree
    // over as it is (Painter::survey()): where it was placed (the context
    // and matrix it was surveyed under), the clip's
    // Clip::subtreeChanges() then, and what the subtree added to the
    // survey: the items up to subtreeEnd, the opaque boxes up to
    // subtreeOpaqueEnd, the own shapes up to subtreeShapeEnd and the drawing
    // steps (firstStep, firstStep + steps].
    std::uint64_t placedAs = 0;
    std::uint64_t subtreeChanges = 0;
    std::uint32_t subtreeEnd = 0, subtreeOpaqueEnd = 0, subtreeShapeEnd = 0;
    std::uint32_t firstStep = 0, steps = 0;
    // The union of the boxes of the subtree's items: a frame drawn in part
    // passes over a subtree whose box misses its damage without walking it.
    int subtreeX1 = 0, subtreeY1 = 0, subtreeX2 = 0, subtreeY2 = 0;
    // A leaf drawn outside any group: the layers may keep a picture of it.
    bool pictured = false;
    // Where the clip's item stood in the survey this one was made from
    // (Painter::survey()'s `previous`), so that the damage between the two
    // pairs items up without looking them up; noneBefore when it had none
    // or it is not known.
    static constexpr std::uint32_t noneBefore = ~std::uint32_t(0);
    std::uint32_t before = noneBefore;
};

// The items in the order the survey meets them, with every item's opaque
// boxes in one array, and an index by clip. A renderer keeps two and
// fills one while it reads the other, so that a frame's survey allocates
// nothing once they have grown to the screen's clips.
class Survey {
public:
    Survey();
    ~Survey();
    Survey(Survey&&) noexcept;
    Survey& operator=(Survey&&) noexcept;

    // Empties it and keeps its room.
    void clear();
    // All its opaque boxes filed, made the first time it is asked for after
    // the survey was filled: hiding clips and the damage against the next
    // frame's survey share it.
    const OpaqueGrid& allOpaque() const;
    // A new item (its opaque boxes, if any, added with addOpaque() and
    // named by its opaqueFirst and opaqueCount); returns its index. One
    // item per clip.
    std::size_t add(const SurveyItem& item);
    void addOpaque(const OpaqueBox& box) { opaque_.push_back(box); }
    std::vector<OwnShape>& shapes() { return shapes_; }
    const OwnShape* shapesBegin(const SurveyItem& item) const { return shapes_.data() + item.shapeFirst; }
    const OwnShape* shapesEnd(const SurveyItem& item) const { return shapesBegin(item) + item.shapeCount; }
    std::size_t opaqueCount() const { return opaque_.size(); }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const std::vector<SurveyItem>& items() const { return items_; }
    SurveyItem& at(std::size_t index) { return items_[index]; }
    const std::vector<OpaqueBox>& opaque() const { return opaque_; }
    std::vector<OpaqueBox>& opaque() { return opaque_; }
    const OpaqueBox* opaqueBegin(const SurveyItem& item) const { return opaque_.data() + item.opaqueFirst; }
    const OpaqueBox* opaqueEnd(const SurveyItem& item) const { return opaqueBegin(item) + item.opaqueCount; }

    // Null when the clip has no item.
    const SurveyItem* find(clips::ClipId id) const;
    std::size_t indexOf(const SurveyItem& item) const { return std::size_t(&item - items_.data()); }
    // Adds the items [first, end) of `other`, and their opaque boxes, as a
    // subtree surveyed `stepsLater` drawing steps later than there.
    void takeOver(const Survey& other, std::size_t first, std::size_t end, std::int64_t stepsLater);
    bool contains(clips::ClipId id) const { return find(id) != nullptr; }

private:
    void reindex(std::size_t slots);
    std::size_t slotOf(clips::ClipId id) const;

    std::vector<SurveyItem> items_;
    std::vector<OpaqueBox> opaque_;
    std::vector<OwnShape> shapes_;
    mutable std::unique_ptr<OpaqueGrid> allOpaque_;
    // Open addressing by clip: 1 + the item's index, 0 for a free slot; a
    // power of two, at least twice the items.
    std::vector<std::uint32_t> slots_;
};

// Marks the items whose box, within `area`, lies wholly inside an opaque
// box drawn after their last shape: whatever they draw there is painted
// over.
void markHidden(Survey& survey, const cairo_rectangle_int_t& area);

// The pixels that differ between the frame surveyed as `before` and the one
// surveyed as `after`, within `area`. The caller owns the region.
cairo_region_t* damageBetween(const Survey& before, const Survey& after, const cairo_rectangle_int_t& area);

}  // namespace render
