#include "platform/render/Survey.h"

namespace render {

namespace {

void add(cairo_region_t* region, const SurveyItem& item) {
    if (item.empty()) return;
    const cairo_rectangle_int_t r{item.x1, item.y1, item.x2 - item.x1, item.y2 - item.y1};
    cairo_region_union_rectangle(region, &r);
}

}  // namespace

cairo_region_t* damageBetween(const Survey& before, const Survey& after, const cairo_rectangle_int_t& area) {
    cairo_region_t* damage = cairo_region_create();
    for (const auto& [id, now] : after) {
        auto was = before.find(id);
        if (was == before.end()) {
            add(damage, now);
        } else if (was->second.signature != now.signature || was->second.x1 != now.x1 || was->second.y1 != now.y1 ||
                   was->second.x2 != now.x2 || was->second.y2 != now.y2) {
            add(damage, was->second);
            add(damage, now);
        }
    }
    for (const auto& [id, was] : before)
        if (!after.contains(id)) add(damage, was);
    cairo_region_intersect_rectangle(damage, &area);
    return damage;
}

}  // namespace render
