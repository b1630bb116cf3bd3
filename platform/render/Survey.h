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
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/clips/Clip.h"

namespace render {

// Device pixels [x1, x2) × [y1, y2) that a solid opaque fill covers wholly,
// so that once it is drawn nothing drawn before it shows there.
struct OpaqueBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int element = 0;          // the shape's element in its clip's symbol
    std::uint32_t order = 0;  // when the shape is drawn in this frame
};

struct SurveyItem {
    std::uint64_t signature = 0;
    // Device pixels [x1, x2) × [y1, y2) that drawing the art may touch; empty
    // when x2 <= x1 or y2 <= y1.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // When the art's last shape is drawn: steps count up in drawing order
    // over the whole frame.
    std::uint32_t last = 0;
    std::vector<OpaqueBox> opaque;
    bool empty() const { return x2 <= x1 || y2 <= y1; }
};

using Survey = std::unordered_map<clips::ClipId, SurveyItem>;

// The items whose box, within `area`, lies wholly inside an opaque box
// drawn after their last shape: whatever they draw there is painted over.
std::unordered_set<clips::ClipId> hiddenIn(const Survey& survey, const cairo_rectangle_int_t& area);

// The pixels that differ between the frame surveyed as `before` and the one
// surveyed as `after`, within `area`. The caller owns the region.
cairo_region_t* damageBetween(const Survey& before, const Survey& after, const cairo_rectangle_int_t& area);

}  // namespace render
