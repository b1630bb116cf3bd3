#include "platform/render/Survey.h"

#include <algorithm>

#include "platform/render/OpaqueGrid.h"

namespace render {

namespace {

bool sameItem(const SurveyItem& a, const SurveyItem& b) {
    return a.signature == b.signature && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// The opaque boxes of the items of `survey` that `other` shows unchanged.
// Such a box hides, in both frames alike, whatever either frame draws under
// it before it.
OpaqueGrid occluders(const Survey& survey, const Survey& other) {
    std::vector<OpaqueBox> boxes;
    for (const auto& [id, item] : survey) {
        if (item.opaque.empty()) continue;
        auto there = other.find(id);
        if (there == other.end() || !sameItem(item, there->second)) continue;
        boxes.insert(boxes.end(), item.opaque.begin(), item.opaque.end());
    }
    return OpaqueGrid(std::move(boxes));
}

// The item's box less the occluders drawn after its last shape.
void add(cairo_region_t* damage, const SurveyItem& item, const OpaqueGrid& above) {
    if (item.empty()) return;
    const cairo_rectangle_int_t box{item.x1, item.y1, item.x2 - item.x1, item.y2 - item.y1};
    cairo_region_t* visible = nullptr;
    for (const OpaqueBox* o : above.meeting(item.x1, item.y1, item.x2, item.y2, item.last)) {
        if (!visible) visible = cairo_region_create_rectangle(&box);
        const cairo_rectangle_int_t hidden{o->x1, o->y1, o->x2 - o->x1, o->y2 - o->y1};
        cairo_region_t* cut = cairo_region_create_rectangle(&hidden);
        cairo_region_subtract(visible, cut);
        cairo_region_destroy(cut);
        if (cairo_region_is_empty(visible)) break;
    }
    if (!visible) {
        cairo_region_union_rectangle(damage, &box);
        return;
    }
    cairo_region_union(damage, visible);
    cairo_region_destroy(visible);
}

}  // namespace

std::unordered_set<clips::ClipId> hiddenIn(const Survey& survey, const cairo_rectangle_int_t& area) {
    std::vector<OpaqueBox> boxes;
    for (const auto& [id, item] : survey) boxes.insert(boxes.end(), item.opaque.begin(), item.opaque.end());
    std::unordered_set<clips::ClipId> hidden;
    if (boxes.empty()) return hidden;
    const OpaqueGrid grid(std::move(boxes));
    for (const auto& [id, item] : survey) {
        const int x1 = std::max(item.x1, area.x), y1 = std::max(item.y1, area.y);
        const int x2 = std::min(item.x2, area.x + area.width), y2 = std::min(item.y2, area.y + area.height);
        if (x2 <= x1 || y2 <= y1) continue;
        if (grid.covers(x1, y1, x2, y2, item.last)) hidden.insert(id);
    }
    return hidden;
}

cairo_region_t* damageBetween(const Survey& before, const Survey& after, const cairo_rectangle_int_t& area) {
    const OpaqueGrid aboveBefore = occluders(before, after), aboveAfter = occluders(after, before);
    cairo_region_t* damage = cairo_region_create();
    for (const auto& [id, now] : after) {
        auto was = before.find(id);
        if (was == before.end()) {
            add(damage, now, aboveAfter);
        } else if (!sameItem(was->second, now)) {
            add(damage, was->second, aboveBefore);
            add(damage, now, aboveAfter);
        }
    }
    for (const auto& [id, was] : before)
        if (!after.contains(id)) add(damage, was, aboveBefore);
    cairo_region_intersect_rectangle(damage, &area);
    return damage;
}

}  // namespace render
