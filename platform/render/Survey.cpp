#include "platform/render/Survey.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include "platform/render/OpaqueGrid.h"

namespace render {

Survey::Survey() = default;
Survey::~Survey() = default;
Survey::Survey(Survey&&) noexcept = default;
Survey& Survey::operator=(Survey&&) noexcept = default;

const OpaqueGrid& Survey::allOpaque() const {
    if (!allOpaque_) allOpaque_ = std::make_unique<OpaqueGrid>(opaque_);
    return *allOpaque_;
}

void Survey::clear() {
    allOpaque_.reset();
    items_.clear();
    opaque_.clear();
    shapes_.clear();
    std::fill(slots_.begin(), slots_.end(), 0);
}

std::size_t Survey::slotOf(clips::ClipId id) const {
    // Clip ids are handed out one after another: a multiplicative hash
    // spreads them over the slots.
    return std::size_t((id * 0x9e3779b97f4a7c15ull) >> 32) & (slots_.size() - 1);
}

void Survey::reindex(std::size_t slots) {
    slots_.assign(slots, 0);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        std::size_t s = slotOf(items_[i].id);
        while (slots_[s] != 0) s = (s + 1) & (slots_.size() - 1);
        slots_[s] = std::uint32_t(i + 1);
    }
}

std::size_t Survey::add(const SurveyItem& item) {
    items_.push_back(item);
    if (slots_.size() < 2 * items_.size()) {
        reindex(std::max<std::size_t>(64, std::bit_ceil(4 * items_.size())));
        return items_.size() - 1;
    }
    std::size_t s = slotOf(item.id);
    while (slots_[s] != 0) s = (s + 1) & (slots_.size() - 1);
    slots_[s] = std::uint32_t(items_.size());
    return items_.size() - 1;
}

void Survey::takeOver(const Survey& other, std::size_t first, std::size_t end, std::int64_t stepsLater) {
    if (first >= end) return;
    const std::int64_t itemsLater = std::int64_t(items_.size()) - std::int64_t(first);
    const std::uint32_t opaqueFrom = other.items_[first].opaqueFirst, opaqueTo = other.items_[first].subtreeOpaqueEnd;
    const std::int64_t opaqueLater = std::int64_t(opaque_.size()) - std::int64_t(opaqueFrom);
    const std::uint32_t shapesFrom = other.items_[first].shapeFirst, shapesTo = other.items_[first].subtreeShapeEnd;
    const std::int64_t shapesLater = std::int64_t(shapes_.size()) - std::int64_t(shapesFrom);
    shapes_.insert(shapes_.end(), other.shapes_.begin() + shapesFrom, other.shapes_.begin() + shapesTo);
    auto moved = [](std::uint32_t v, std::int64_t by) { return std::uint32_t(std::int64_t(v) + by); };
    for (std::uint32_t k = opaqueFrom; k < opaqueTo; ++k) {
        OpaqueBox box = other.opaque_[k];
        box.order = moved(box.order, stepsLater);
        opaque_.push_back(box);
    }
    for (std::size_t i = first; i < end; ++i) {
        SurveyItem item = other.items_[i];
        item.last = moved(item.last, stepsLater);
        item.firstStep = moved(item.firstStep, stepsLater);
        item.opaqueFirst = moved(item.opaqueFirst, opaqueLater);
        item.subtreeOpaqueEnd = moved(item.subtreeOpaqueEnd, opaqueLater);
        item.shapeFirst = moved(item.shapeFirst, shapesLater);
        item.subtreeShapeEnd = moved(item.subtreeShapeEnd, shapesLater);
        item.subtreeEnd = moved(item.subtreeEnd, itemsLater);
        item.hidden = false;
        item.before = std::uint32_t(i);
        add(item);
    }
}

const SurveyItem* Survey::find(clips::ClipId id) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t s = slotOf(id);; s = (s + 1) & (slots_.size() - 1)) {
        const std::uint32_t k = slots_[s];
        if (k == 0) return nullptr;
        if (items_[k - 1].id == id) return &items_[k - 1];
    }
}

namespace {

bool sameItem(const SurveyItem& a, const SurveyItem& b) {
    return a.signature == b.signature && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

constexpr std::uint32_t unmatched = ~std::uint32_t(0);

// What hides, in both frames alike, whatever either frame draws under it
// before it: the opaque boxes of the items of `survey` that `other` shows
// unchanged (each item's match in `other` given by index). They are the
// survey's own filing of all its boxes (kept from frame to frame) less
// those of the items that changed, which `above` names by their drawing
// steps, in order.
struct Occluders {
    const OpaqueGrid& grid;
    std::vector<std::uint32_t> leftOut;
    bool counts(const OpaqueBox& o) const { return !std::binary_search(leftOut.begin(), leftOut.end(), o.order); }
};

Occluders occluders(const Survey& survey, const Survey& other, const std::vector<std::uint32_t>& matchIn) {
    Occluders above{survey.allOpaque(), {}};
    for (std::size_t i = 0; i < survey.size(); ++i) {
        const SurveyItem& item = survey.items()[i];
        if (item.opaqueCount == 0) continue;
        if (matchIn[i] != unmatched && sameItem(item, other.items()[matchIn[i]])) continue;
        for (const OpaqueBox* o = survey.opaqueBegin(item); o != survey.opaqueEnd(item); ++o)
            above.leftOut.push_back(o->order);
    }
    std::sort(above.leftOut.begin(), above.leftOut.end());
    return above;
}

// Each item of `after` paired with the same clip's in `before` (by the
// index the survey kept, else looked up), both ways; false when some item
// of `before` has none.
bool pairUp(const Survey& before, const Survey& after, std::vector<std::uint32_t>& beforeOf,
            std::vector<std::uint32_t>& afterOf) {
    beforeOf.assign(after.size(), unmatched);
    afterOf.assign(before.size(), unmatched);
    std::size_t paired = 0;
    for (std::size_t j = 0; j < after.size(); ++j) {
        const SurveyItem& now = after.items()[j];
        const SurveyItem* was = now.before < before.size() && before.items()[now.before].id == now.id
                                    ? &before.items()[now.before]
                                    : before.find(now.id);
        if (!was) continue;
        const std::size_t i = before.indexOf(*was);
        beforeOf[j] = std::uint32_t(i);
        afterOf[i] = std::uint32_t(j);
        ++paired;
    }
    return paired == before.size();
}

// The rectangles `parts`, lying within [x1, x2) × [y1, y2), of what is
// drawn up to step `last`, less the occluders drawn after it, taken away
// all at once.
void add(cairo_region_t* damage, const cairo_rectangle_int_t* parts, int count, int x1, int y1, int x2, int y2,
         std::uint32_t last, const Occluders& above, std::vector<cairo_rectangle_int_t>& hidden) {
    if (x2 <= x1 || y2 <= y1 || count == 0) return;
    hidden.clear();
    for (const OpaqueBox* o : above.grid.meeting(x1, y1, x2, y2, last))
        if (above.counts(*o)) hidden.push_back({o->x1, o->y1, o->x2 - o->x1, o->y2 - o->y1});
    if (hidden.empty() && count == 1) {
        cairo_region_union_rectangle(damage, parts);
        return;
    }
    cairo_region_t* visible = cairo_region_create_rectangles(parts, count);
    cairo_region_t* cut = cairo_region_create_rectangles(hidden.data(), int(hidden.size()));
    cairo_region_subtract(visible, cut);
    cairo_region_union(damage, visible);
    cairo_region_destroy(cut);
    cairo_region_destroy(visible);
}

void add(cairo_region_t* damage, int x1, int y1, int x2, int y2, std::uint32_t last, const Occluders& above,
         std::vector<cairo_rectangle_int_t>& hidden) {
    const cairo_rectangle_int_t box{x1, y1, x2 - x1, y2 - y1};
    add(damage, &box, 1, x1, y1, x2, y2, last, above, hidden);
}

// An upright ellipse's box in bands of rows, each as wide as the ellipse
// reaches within its rows and a margin more each way, so that together they
// hold every pixel it touches and leave the box's corners out. The box
// holds two pixels more on each side than the ellipse's bounds, rounded out
// to whole pixels; the margin of three covers that rounding and the
// antialiased edge: a pixel within three of the ellipse across and down
// lies in its band.
void addRound(cairo_region_t* damage, const OwnShape& s, std::uint32_t last, const Occluders& above,
              std::vector<cairo_rectangle_int_t>& hidden, std::vector<cairo_rectangle_int_t>& bands) {
    constexpr int bandCount = 16, margin = 3;
    const double cx = 0.5 * (s.x1 + s.x2), cy = 0.5 * (s.y1 + s.y2);
    const double a = 0.5 * (s.x2 - s.x1) - 2, b = 0.5 * (s.y2 - s.y1) - 2;
    const int height = s.y2 - s.y1;
    if (!(a > 2 * margin) || !(b > 2 * margin) || height < 2 * bandCount)
        return add(damage, s.x1, s.y1, s.x2, s.y2, last, above, hidden);
    bands.clear();
    for (int k = 0; k < bandCount; ++k) {
        const int top = s.y1 + height * k / bandCount, bottom = s.y1 + height * (k + 1) / bandCount;
        // The row of the band, its margin included, nearest the middle.
        const double nearest = std::clamp(cy, double(top - margin), double(bottom + margin));
        const double t = std::abs(nearest - cy) / b;
        if (t >= 1) continue;
        const double half = a * std::sqrt(1 - t * t);
        const int left = std::max(s.x1, int(std::floor(cx - half)) - margin);
        const int right = std::min(s.x2, int(std::ceil(cx + half)) + margin);
        if (right > left) bands.push_back({left, top, right - left, bottom - top});
    }
    add(damage, bands.data(), int(bands.size()), s.x1, s.y1, s.x2, s.y2, last, above, hidden);
}

void add(cairo_region_t* damage, const SurveyItem& item, const Occluders& above,
         std::vector<cairo_rectangle_int_t>& hidden) {
    add(damage, item.x1, item.y1, item.x2, item.y2, item.last, above, hidden);
}

// Two frames of one clip drawn under the same matrix and surroundings: its
// own shapes placed as before draw the same pixels, so only the others are
// damage, where they were and where they are.
void addMovedShapes(cairo_region_t* damage, const Survey& before, const SurveyItem& was, const Survey& after,
                    const SurveyItem& now, const Occluders& aboveBefore, const Occluders& aboveAfter,
                    std::vector<cairo_rectangle_int_t>& hidden) {
    std::vector<cairo_rectangle_int_t> bands;
    auto one = [&](const OwnShape& s, std::uint32_t last, const Occluders& above) {
        if (s.round) addRound(damage, s, last, above, hidden, bands);
        else add(damage, s.x1, s.y1, s.x2, s.y2, last, above, hidden);
    };
    auto gone = [&](const OwnShape& s) { one(s, was.last, aboveBefore); };
    auto come = [&](const OwnShape& s) { one(s, now.last, aboveAfter); };
    const OwnShape *b = before.shapesBegin(was), *bEnd = before.shapesEnd(was);
    const OwnShape *a = after.shapesBegin(now), *aEnd = after.shapesEnd(now);
    while (b != bEnd || a != aEnd) {
        if (a == aEnd || (b != bEnd && b->element < a->element)) {
            gone(*b++);
        } else if (b == bEnd || a->element < b->element) {
            come(*a++);
        } else {
            if (!b->sameAs(*a)) {
                gone(*b);
                come(*a);
            }
            ++b;
            ++a;
        }
    }
}

}  // namespace

void markHidden(Survey& survey, const cairo_rectangle_int_t& area) {
    if (survey.opaque().empty()) return;
    const OpaqueGrid& grid = survey.allOpaque();
    for (std::size_t i = 0; i < survey.size(); ++i) {
        SurveyItem& item = survey.at(i);
        const int x1 = std::max(item.x1, area.x), y1 = std::max(item.y1, area.y);
        const int x2 = std::min(item.x2, area.x + area.width), y2 = std::min(item.y2, area.y + area.height);
        item.hidden = x2 > x1 && y2 > y1 && grid.covers(x1, y1, x2, y2, item.last);
    }
}

cairo_region_t* damageBetween(const Survey& before, const Survey& after, const cairo_rectangle_int_t& area) {
    // Kept from frame to frame: no allocation once grown.
    thread_local std::vector<std::uint32_t> beforeOf, afterOf;
    const bool allPaired = pairUp(before, after, beforeOf, afterOf);
    const Occluders aboveBefore = occluders(before, after, afterOf), aboveAfter = occluders(after, before, beforeOf);
    cairo_region_t* damage = cairo_region_create();
    std::vector<cairo_rectangle_int_t> hidden;
    for (std::size_t j = 0; j < after.size(); ++j) {
        const SurveyItem& now = after.items()[j];
        const SurveyItem* was = beforeOf[j] == unmatched ? nullptr : &before.items()[beforeOf[j]];
        if (!was) {
            add(damage, now, aboveAfter, hidden);
        } else if (sameItem(*was, now)) {
            continue;
        } else if (now.unframed != 0 && now.unframed == was->unframed) {
            addMovedShapes(damage, before, *was, after, now, aboveBefore, aboveAfter, hidden);
        } else {
            add(damage, *was, aboveBefore, hidden);
            add(damage, now, aboveAfter, hidden);
        }
    }
    if (!allPaired)
        for (std::size_t i = 0; i < before.size(); ++i)
            if (afterOf[i] == unmatched) add(damage, before.items()[i], aboveBefore, hidden);
    cairo_region_intersect_rectangle(damage, &area);
    return damage;
}

}  // namespace render
