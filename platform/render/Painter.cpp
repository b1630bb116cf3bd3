#include "platform/render/Painter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <string_view>

#include "platform/render/Geometry.h"
#include "platform/render/LiveChildren.h"
#include "platform/render/PixelTransform.h"

namespace render {

namespace {

// Static art (a button's over frame placing a symbol that has no live
// clip) may nest; a library that nests a symbol in itself must not recurse
// without end.
constexpr int maxStaticDepth = 32;

// How wide a gradient's column is made (see fillFromColumn()).
constexpr int columnWidth = 256;

// Below this many pixels a radial gradient costs too little to be worth an image.
constexpr int gradientImageMinPixels = 128 * 128;

bool covers(const clips::Element& e, int frame) { return e.firstFrame <= frame && frame <= e.lastFrame; }

// Signatures: 64-bit mixing of everything a clip's pixels follow from.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ull;
    return h ^ (h >> 29);
}

std::uint64_t mix(std::uint64_t h, double v) { return mix(h, std::bit_cast<std::uint64_t>(v)); }

std::uint64_t mix(std::uint64_t h, const cairo_matrix_t& m) {
    for (double v : {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}) h = mix(h, v);
    return h;
}

std::uint64_t mix(std::uint64_t h, const clips::ColorTransform& t) {
    for (double v : {t.redMultiplier, t.greenMultiplier, t.blueMultiplier, t.alphaMultiplier, t.redOffset,
                     t.greenOffset, t.blueOffset, t.alphaOffset})
        h = mix(h, v);
    return h;
}

std::uint64_t mix(std::uint64_t h, std::string_view text) {
    return mix(h, std::uint64_t(std::hash<std::string_view>{}(text)));
}

}  // namespace

int buttonStateFrame(const clips::Clip& button, const Interaction& interaction) {
    const bool over = interaction.isHovered(button.id());
    int frame = 1;
    if (over) frame = interaction.isPressed(button.id()) ? 3 : 2;
    return frame <= button.symbol().frameCount ? frame : 1;
}

bool opensGroup(const clips::Placement2D& p, const std::optional<clips::ColorTransform>& transform) {
    return p.alpha < 1 || (transform && !transform->isIdentity());
}

Painter::Painter(cairo_t* cr, const clips::Library& library, ArtCache& cache, const Interaction& interaction,
                 LayerCache* layers)
    : cr_(cr), library_(library), cache_(cache), interaction_(interaction), layers_(layers) {}

void Painter::drawRoot(const clips::Clip& root) {
    if (!root.visible()) return;
    placed(root.placement(), std::nullopt, root.colorTransform(), [&] { drawLive(root); });
}

void Painter::survey(const clips::Clip& root, const Survey& previous, Survey& out, bool takeOver) {
    previous_ = &previous;
    out_ = &out;
    takeOver_ = takeOver;
    out.clear();
    order_ = 0;
    if (root.visible()) surveyPlaced(root.placement(), std::nullopt, root.colorTransform(), root, 0);
    previous_ = nullptr;
    out_ = nullptr;
}

void Painter::surveyPlaced(const clips::Placement2D& p, const std::optional<std::array<double, 4>>& clipRect,
                           const std::optional<clips::ColorTransform>& transform, const clips::Clip& clip,
                           std::uint64_t context) {
    if (!(p.alpha > 0)) return;
    cairo_matrix_t m;
    if (!placementMatrix(p, m)) return;
    cairo_save(cr_);
    if (clipRect) {
        cairo_matrix_t at;
        cairo_get_matrix(cr_, &at);
        context = mix(context, at);
        for (double v : *clipRect) context = mix(context, v);
        // In force while the art inside is measured: it bounds what is opaque.
        cairo_rectangle(cr_, (*clipRect)[0], (*clipRect)[1], std::max(0.0, (*clipRect)[2]),
                        std::max(0.0, (*clipRect)[3]));
        cairo_clip(cr_);
    }
    cairo_transform(cr_, &m);
    const bool group = opensGroup(p, transform);
    if (group) {
        context = mix(context, std::min(p.alpha, 1.0));
        if (transform) context = mix(context, *transform);
    }
    // Outside a group every clip has an item, first of its subtree's.
    const bool itemed = !aggregate_;
    cairo_matrix_t placedAt;
    cairo_get_matrix(cr_, &placedAt);
    const std::uint64_t placedAs = mix(mix(context, placedAt), std::uint64_t(group));
    if (itemed && takeOverSubtree(clip, placedAs)) {
        cairo_restore(cr_);
        return;
    }
    const std::size_t firstItem = out_->size();
    const std::uint32_t firstStep = order_;
    if (group && !aggregate_) {
        Aggregate whole;
        whole.hash = context;
        aggregate_ = &whole;
        surveyClip(clip, context);
        aggregate_ = nullptr;
        SurveyItem item = itemOf(clip.id(), whole.hash, whole.box);
        item.opaqueFirst = std::uint32_t(out_->opaqueCount());
        item.shapeFirst = std::uint32_t(out_->shapes().size());
        item.last = order_;
        out_->add(item);
    } else {
        surveyClip(clip, context);
    }
    if (itemed && out_->size() > firstItem) {
        SurveyItem& item = out_->at(firstItem);
        const clips::SymbolKind kind = clip.symbol().kind;
        item.pictured = !group && clip.children().empty() &&
                        (kind == clips::SymbolKind::Clip || kind == clips::SymbolKind::Button);
        item.subtreeX1 = item.subtreeY1 = std::numeric_limits<int>::max();
        item.subtreeX2 = item.subtreeY2 = std::numeric_limits<int>::min();
        for (std::size_t i = firstItem; i < out_->size(); ++i) {
            const SurveyItem& below = out_->items()[i];
            if (below.empty()) continue;
            item.subtreeX1 = std::min(item.subtreeX1, below.x1);
            item.subtreeY1 = std::min(item.subtreeY1, below.y1);
            item.subtreeX2 = std::max(item.subtreeX2, below.x2);
            item.subtreeY2 = std::max(item.subtreeY2, below.y2);
        }
        item.placedAs = placedAs;
        item.subtreeChanges = clip.subtreeChanges();
        item.subtreeEnd = std::uint32_t(out_->size());
        item.subtreeOpaqueEnd = std::uint32_t(out_->opaqueCount());
        item.subtreeShapeEnd = std::uint32_t(out_->shapes().size());
        item.firstStep = firstStep;
        item.steps = order_ - firstStep;
    }
    cairo_restore(cr_);
}

// A subtree that the last frame surveyed in the same place, and none of
// whose clips changed since, surveys as it did then: its items, boxes and
// steps are copied, its steps counted on from here.
bool Painter::takeOverSubtree(const clips::Clip& clip, std::uint64_t placedAs) {
    if (!takeOver_) return false;
    const SurveyItem* was = previous_->find(clip.id());
    if (!was || was->placedAs != placedAs || was->subtreeChanges != clip.subtreeChanges()) return false;
    const std::size_t first = previous_->indexOf(*was);
    if (was->subtreeEnd <= first) return false;
    out_->takeOver(*previous_, first, was->subtreeEnd, std::int64_t(order_) - std::int64_t(was->firstStep));
    order_ += was->steps;
    return true;
}

void Painter::surveyClip(const clips::Clip& clip, std::uint64_t context) {
    std::uint64_t unframed = 0;
    const std::uint64_t signature = signatureOf(clip, context, &unframed);
    if (aggregate_) {
        aggregate_->hash = mix(aggregate_->hash, signature);
        const Bounds b = measureOwnArt(clip);
        if (!b.empty()) {
            aggregate_->box.x1 = std::min(aggregate_->box.x1, b.x1);
            aggregate_->box.y1 = std::min(aggregate_->box.y1, b.y1);
            aggregate_->box.x2 = std::max(aggregate_->box.x2, b.x2);
            aggregate_->box.y2 = std::max(aggregate_->box.y2, b.y2);
        }
    }
    // The clip's item by index: its children's items come after it.
    constexpr std::size_t noItem = ~std::size_t(0);
    std::size_t item = noItem;
    if (!aggregate_) {
        const std::size_t first = out_->opaqueCount(), firstShape = out_->shapes().size();
        SurveyItem made;
        const SurveyItem* known = previous_->find(clip.id());
        const std::uint32_t before = known ? std::uint32_t(previous_->indexOf(*known)) : SurveyItem::noneBefore;
        if (known && known->signature == signature) {
            made = *known;
            for (const OpaqueBox* o = previous_->opaqueBegin(*known); o != previous_->opaqueEnd(*known); ++o)
                out_->addOpaque(*o);
            out_->shapes().insert(out_->shapes().end(), previous_->shapesBegin(*known), previous_->shapesEnd(*known));
        } else {
            made = itemOf(clip.id(), signature,
                          measureOwnArt(clip, &out_->opaque(), unframed != 0 ? &out_->shapes() : nullptr));
            made.unframed = unframed;
        }
        made.opaqueFirst = std::uint32_t(first);
        made.opaqueCount = std::uint32_t(out_->opaqueCount() - first);
        made.shapeFirst = std::uint32_t(firstShape);
        made.shapeCount = std::uint32_t(out_->shapes().size() - firstShape);
        made.hidden = false;
        made.before = before;
        item = out_->add(made);
    }
    // Steps are counted in the order drawFrame() draws them: the clip's own
    // shapes and its children's subtrees interleaved as its elements are.
    auto ownStep = [&](int element) {
        ++order_;
        if (item == noItem) return;
        SurveyItem& mine = out_->at(item);
        mine.last = order_;
        std::vector<OpaqueBox>& boxes = out_->opaque();
        for (std::uint32_t k = mine.opaqueFirst; k < mine.opaqueFirst + mine.opaqueCount; ++k)
            if (boxes[k].element == element) boxes[k].order = order_;
    };
    const clips::SymbolKind kind = clip.symbol().kind;
    if (kind != clips::SymbolKind::Clip && kind != clips::SymbolKind::Button) return ownStep(-1);
    const int frame = kind == clips::SymbolKind::Button ? buttonStateFrame(clip, interaction_) : clip.frame();
    const auto& elements = clip.symbol().elements;
    LiveChildren children(&clip, LiveChildren::Direction::Forward);
    if (item != noItem) out_->at(item).last = order_;
    const clips::ElementsOn on(clip.symbol(), frame);
    for (std::size_t k = 0; k < on.size(); ++k) {
        const int i = on[k];
        const clips::Element& e = elements[i];
        if (!covers(e, frame)) continue;
        if (e.kind == clips::Element::Kind::Shape) {
            ownStep(i);
            continue;
        }
        const clips::Clip* child = children.at(i);
        if (!child) {
            ownStep(i);  // art a frame places with no live clip of its own
            continue;
        }
        if (!child->visible()) continue;
        surveyPlaced(clips::placementAt(e, frame), e.clipRect, child->colorTransform(), *child, context);
    }
}

std::uint64_t Painter::signatureOf(const clips::Clip& clip, std::uint64_t context, std::uint64_t* unframed) const {
    std::uint64_t h = mix(context, clip.id());
    h = mix(h, std::uint64_t(clip.symbolIndex()));
    cairo_matrix_t ctm;
    cairo_get_matrix(cr_, &ctm);
    h = mix(h, ctm);
    const clips::Symbol& symbol = clip.symbol();
    switch (symbol.kind) {
        case clips::SymbolKind::TextField: {
            h = mix(h, std::string_view(clip.text()));
            const bool focused = symbol.textField.editable && interaction_.focused == clip.id();
            if (focused) {
                h = mix(h, std::uint64_t(interaction_.caret) * 2 + (interaction_.caretShown ? 1 : 0));
                h = mix(h, std::string_view(interaction_.composition));
            }
            return mix(h, std::uint64_t(focused));
        }
        case clips::SymbolKind::Slider: return mix(h, clip.sliderValue());
        case clips::SymbolKind::Button: return mix(h, std::uint64_t(buttonStateFrame(clip, interaction_)));
        case clips::SymbolKind::Clip:
            if (unframed) *unframed = h;
            return mix(h, std::uint64_t(clip.frame()));
    }
    return h;
}

Painter::Bounds Painter::measureOwnArt(const clips::Clip& clip, std::vector<OpaqueBox>* opaque,
                                       std::vector<OwnShape>* shapes) {
    ownArtOnly_ = true;
    opaque_ = opaque;
    shapes_ = shapes;
    const Bounds b = measure([&] { drawLive(clip); });
    shapes_ = nullptr;
    opaque_ = nullptr;
    ownArtOnly_ = false;
    return b;
}

// Two pixels more on each side than the art measures: antialiasing, and
// glyph ink that the layout's extents round away.
SurveyItem Painter::itemOf(clips::ClipId id, std::uint64_t signature, const Bounds& b) {
    SurveyItem item;
    item.id = id;
    item.signature = signature;
    if (!b.empty()) surveyPixels(b, item.x1, item.y1, item.x2, item.y2);
    return item;
}

void Painter::surveyPixels(const Bounds& b, int& x1, int& y1, int& x2, int& y2) {
    auto pixel = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
    x1 = pixel(std::floor(b.x1) - 2);
    y1 = pixel(std::floor(b.y1) - 2);
    x2 = pixel(std::ceil(b.x2) + 2);
    y2 = pixel(std::ceil(b.y2) + 2);
}

// While a clip's own art is measured for the survey, each own shape is
// measured on its own too, with how it is placed.
template <class Body>
void Painter::measureOwnShape(int element, const clips::Placement2D& at, Body&& body) {
    if (!shapes_) return body();
    const Bounds outer = bounds_;
    bounds_ = Bounds{};
    measuredRound_ = false;
    body();
    OwnShape shape;
    shape.element = element;
    shape.round = measuredRound_;
    measuredRound_ = false;
    for (double v : {at.x, at.y, at.scaleX, at.scaleY, at.rotation, at.alpha})
        shape.placement = mix(shape.placement, v);
    if (!bounds_.empty()) surveyPixels(bounds_, shape.x1, shape.y1, shape.x2, shape.y2);
    shapes_->push_back(shape);
    bounds_.x1 = std::min(bounds_.x1, outer.x1);
    bounds_.y1 = std::min(bounds_.y1, outer.y1);
    bounds_.x2 = std::max(bounds_.x2, outer.x2);
    bounds_.y2 = std::max(bounds_.y2, outer.y2);
}

void Painter::limitTo(const cairo_region_t* damage, const Survey* survey,
                      std::optional<std::vector<cairo_rectangle_t>> baseClip) {
    damage_ = damage;
    survey_ = survey;
    baseClip_ = std::move(baseClip);
}

bool Painter::isHidden(const clips::Clip& clip) const {
    const SurveyItem* item = hiddenFrom_ ? hiddenFrom_->find(clip.id()) : nullptr;
    return item && item->hidden;
}

// In a frame drawn in part, a subtree whose every item's box misses the
// damage: each of its clips would be culled. Their kept pictures stay, as
// culled leaves' do (but the hidden ones').
bool Painter::passesOver(const clips::Clip& clip) {
    if (measuring_ || !damage_ || !survey_) return false;
    const SurveyItem* item = survey_->find(clip.id());
    if (!item) return false;
    if (item->subtreeX2 > item->subtreeX1 && item->subtreeY2 > item->subtreeY1) {
        const cairo_rectangle_int_t box{item->subtreeX1, item->subtreeY1, item->subtreeX2 - item->subtreeX1,
                                        item->subtreeY2 - item->subtreeY1};
        if (cairo_region_contains_rectangle(damage_, &box) != CAIRO_REGION_OVERLAP_OUT) return false;
    }
    if (!layers_) return true;
    const std::size_t first = survey_->indexOf(*item);
    for (std::size_t i = first; i < item->subtreeEnd; ++i) {
        const SurveyItem& below = survey_->items()[i];
        if (!below.pictured) continue;
        const SurveyItem* shown = hiddenFrom_ == survey_ ? &below : hiddenFrom_ ? hiddenFrom_->find(below.id) : nullptr;
        if (!(shown && shown->hidden)) layers_->keepAlive(below.id);
    }
    return true;
}

bool Painter::culled(const clips::Clip& clip) const {
    if (measuring_) return false;
    const SurveyItem* found = hiddenFrom_ ? hiddenFrom_->find(clip.id()) : nullptr;
    if (found && found->hidden) return true;
    if (!damage_ || !survey_) return false;
    if (survey_ != hiddenFrom_) found = survey_->find(clip.id());
    if (!found) return false;
    const SurveyItem& item = *found;
    if (item.empty()) return true;
    const cairo_rectangle_int_t box{item.x1, item.y1, item.x2 - item.x1, item.y2 - item.y1};
    return cairo_region_contains_rectangle(damage_, &box) == CAIRO_REGION_OVERLAP_OUT;
}

// Inside a group the clip is what a whole frame would have: the caller's,
// then every clip rectangle in force, each under its own matrix.
void Painter::reopenWithoutDamage() {
    cairo_reset_clip(cr_);
    cairo_identity_matrix(cr_);
    if (baseClip_) {
        for (const cairo_rectangle_t& r : *baseClip_) cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
        cairo_clip(cr_);
    }
    for (const ClipStep& step : clipSteps_) {
        cairo_set_matrix(cr_, &step.matrix);
        cairo_rectangle(cr_, step.x, step.y, step.width, step.height);
        cairo_clip(cr_);
    }
    cairo_identity_matrix(cr_);
}

void Painter::drawLive(const clips::Clip& clip) {
    const clips::Symbol& symbol = clip.symbol();
    switch (symbol.kind) {
        case clips::SymbolKind::TextField: drawTextField(symbol, clip.text(), clip.id()); return;
        case clips::SymbolKind::Slider: drawSlider(symbol, clip.sliderValue()); return;
        case clips::SymbolKind::Button: drawFrame(symbol, buttonStateFrame(clip, interaction_), &clip, 0); return;
        case clips::SymbolKind::Clip: drawFrame(symbol, clip.frame(), &clip, 0); return;
    }
}

// Only leaves are kept as pictures: what a clip with live children draws
// depends on their state too. Inside a group the device space is still the
// target's (Cairo offsets the group), so pictures fit there as well.
void Painter::drawChild(const clips::Clip& clip) {
    // Cairo keeps the inverse matrix too, built up step by step as
    // transforms are applied, and text goes through it (the current point
    // is read back in user space); a picture starts from the matrix alone.
    // Starting the clip from the matrix alone on every path makes the two
    // agree to the last bit. Setting the matrix already set is skipped.
    cairo_matrix_t ctm;
    cairo_get_matrix(cr_, &ctm);
    cairo_identity_matrix(cr_);
    cairo_set_matrix(cr_, &ctm);
    const clips::SymbolKind kind = clip.symbol().kind;
    const bool leaf = clip.children().empty() && (kind == clips::SymbolKind::Clip || kind == clips::SymbolKind::Button);
    if (leaf && culled(clip)) {
        // Outside the damage: its pixels stand, and so does its picture.
        // Hidden: its picture goes until it shows again.
        if (layers_ && !isHidden(clip)) layers_->keepAlive(clip.id());
        return;
    }
    cairo_surface_t* onto = cairo_get_group_target(cr_);
    if (!layers_ || !leaf || cairo_surface_get_type(onto) != CAIRO_SURFACE_TYPE_IMAGE) return drawLive(clip);
    const int frame = kind == clips::SymbolKind::Button ? buttonStateFrame(clip, interaction_) : clip.frame();
    LayerCache::Where where;
    cairo_get_matrix(cr_, &where.ctm);
    if (measuring_) {
        // Measured as drawing afresh measures it, so that a group around the
        // clip opens on the same pixels either way.
        const LayerCache::Box* ink = layers_->inkOf(clip.id(), frame, where.ctm);
        if (!ink) return drawLive(clip);
        addDeviceBox(ink->x1, ink->y1, ink->x2, ink->y2);
        return;
    }
    const SurfaceArea area = areaOf(onto);
    where.offsetX = area.offsetX;
    where.offsetY = area.offsetY;
    bool needsPicture = false;
    const LayerCache::Layer* layer = layers_->use(clip.id(), frame, where, needsPicture);
    // A frame drawn in part is drawn on a scratch cut to the damage: a
    // picture made there would be cut too.
    if (!layer || (needsPicture && (damage_ || !makePicture(clip, where)))) return drawLive(clip);
    if (!layer->surface) return;
    cairo_save(cr_);
    clipToDamage();  // a picture lands on whole pixels: cut anywhere, it is the same
    cairo_identity_matrix(cr_);
    cairo_set_source_surface(cr_, layer->surface, layer->x, layer->y);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

Painter::SurfaceArea Painter::areaOf(cairo_surface_t* onto) const {
    if (onto == slice_) return target_;
    SurfaceArea area;
    cairo_surface_get_device_offset(onto, &area.offsetX, &area.offsetY);
    area.width = cairo_image_surface_get_width(onto);
    area.height = cairo_image_surface_get_height(onto);
    return area;
}

// The pixels of a surface (`width` × `height`, device offset `ox`, `oy`)
// that a device-space box touches, a pixel more on each side for
// antialiasing, and no more than the surface: a strip that runs far off
// screen must not make a picture of all of itself. Empty when none.
std::optional<Painter::PixelRect> Painter::pixelsTouched(const Bounds& b, double ox, double oy, double width,
                                                         double height) {
    if (b.empty() || !(b.x2 + ox > 0) || !(b.y2 + oy > 0) || !(b.x1 + ox < width) || !(b.y1 + oy < height))
        return std::nullopt;
    return PixelRect{static_cast<int>(std::max(0.0, std::floor(b.x1 + ox) - 1)),
                     static_cast<int>(std::max(0.0, std::floor(b.y1 + oy) - 1)),
                     static_cast<int>(std::min(width, std::ceil(b.x2 + ox) + 1)),
                     static_cast<int>(std::min(height, std::ceil(b.y2 + oy) + 1))};
}

bool Painter::makePicture(const clips::Clip& clip, const LayerCache::Where& where) {
    const Bounds ink = measure([&] { drawLive(clip); });
    const LayerCache::Box inkBox{ink.x1, ink.y1, ink.x2, ink.y2};
    const double ox = where.offsetX, oy = where.offsetY;
    if (ox != std::floor(ox) || oy != std::floor(oy)) return false;
    const SurfaceArea area = areaOf(cairo_get_group_target(cr_));
    const auto rect = pixelsTouched(ink, ox, oy, area.width, area.height);
    if (!rect) {
        layers_->keep(clip.id(), nullptr, 0, 0, inkBox);
        return true;
    }
    if (!layers_->affords(std::size_t(rect->width()) * std::size_t(rect->height()) * 4)) return false;
    cairo_surface_t* picture = rasterise(clip, where, *rect);
    if (!picture) return false;
    layers_->keep(clip.id(), picture, static_cast<int>(rect->x1 - ox), static_cast<int>(rect->y1 - oy), inkBox);
    return true;
}

// The picture is drawn on its own pixels, shifted by whole pixels from the
// surface it will be pasted on, so that it keeps that surface's pixel grid,
// and with the same matrix. Pango rounds glyph positions in device space
// and Cairo in the surface's pixels: text drawn off the grid, by a fraction
// of a pixel, would land a pixel off.
cairo_surface_t* Painter::rasterise(const clips::Clip& clip, const LayerCache::Where& where, const PixelRect& rect) {
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, rect.width(), rect.height());
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(picture);
        return nullptr;
    }
    cairo_surface_set_device_offset(picture, where.offsetX - rect.x1, where.offsetY - rect.y1);
    cairo_t* cr = cairo_create(picture);
    cairo_set_matrix(cr, &where.ctm);
    cairo_set_tolerance(cr, cairo_get_tolerance(cr_));
    cairo_set_antialias(cr, cairo_get_antialias(cr_));
    Painter(cr, library_, cache_, interaction_).drawLive(clip);
    cairo_destroy(cr);
    cairo_surface_flush(picture);
    cairo_surface_set_device_offset(picture, 0, 0);
    return picture;
}

void Painter::drawStatic(const clips::Symbol& symbol, int depth) {
    if (depth > maxStaticDepth) return;
    switch (symbol.kind) {
        case clips::SymbolKind::TextField: drawTextField(symbol, symbol.textField.initialText, 0); return;
        case clips::SymbolKind::Slider: drawSlider(symbol, symbol.slider.initial); return;
        case clips::SymbolKind::Button:
        case clips::SymbolKind::Clip: drawFrame(symbol, 1, nullptr, depth); return;
    }
}

void Painter::drawFrame(const clips::Symbol& symbol, int frame, const clips::Clip* live, int depth) {
    LiveChildren children(live, LiveChildren::Direction::Forward);
    const bool ownArtCulled = live && culled(*live);
    const clips::ElementsOn on(symbol, frame);
    for (std::size_t k = 0; k < on.size(); ++k) {
        const int i = on[k];
        const clips::Element& e = symbol.elements[i];
        if (!covers(e, frame)) continue;
        if (e.kind == clips::Element::Kind::Shape) {
            if (ownArtCulled) continue;
            const clips::Placement2D at = clips::placementAt(e, frame);
            // Only a clip's own shapes, at full alpha, count as opaque.
            opaqueElement_ = opaque_ && depth == 0 && live && at.alpha >= 1 ? i : -1;
            if (measuring_ && depth == 0 && live)
                measureOwnShape(i, at, [&] { placed(at, e.clipRect, std::nullopt, [&] { drawShape(e.shape, symbol); }); });
            else placed(at, e.clipRect, std::nullopt, [&] { drawShape(e.shape, symbol); });
            opaqueElement_ = -1;
            continue;
        }
        if (const clips::Clip* child = children.at(i)) {
            if (!child->visible() || ownArtOnly_ || passesOver(*child)) continue;
            const clips::Placement2D at = clips::placementAt(e, frame);
            // A group stands for its whole subtree in the survey.
            if (opensGroup(at, child->colorTransform()) && culled(*child)) continue;
            placed(at, e.clipRect, child->colorTransform(), [&] { drawChild(*child); });
        } else if (ownArtCulled) {
            continue;
        } else if (e.symbol >= 0 && e.symbol < static_cast<int>(library_.symbols.size())) {
            const clips::Placement2D at = clips::placementAt(e, frame);
            // A frame the clip is not on (a button's over or down frame) may
            // place children that have no live clip: draw their first frame.
            auto art = [&] { placed(at, e.clipRect, std::nullopt, [&] { drawStatic(library_.symbols[e.symbol], depth + 1); }); };
            if (measuring_ && depth == 0 && live) measureOwnShape(i, at, art);
            else art();
        }
    }
}

template <class Body>
void Painter::placed(const clips::Placement2D& p, const std::optional<std::array<double, 4>>& clipRect,
                     const std::optional<clips::ColorTransform>& transform, Body&& body) {
    if (!(p.alpha > 0)) return;
    cairo_matrix_t m;
    if (!placementMatrix(p, m)) return;
    cairo_save(cr_);
    if (clipRect) {
        const auto& r = *clipRect;
        ClipStep step;
        cairo_get_matrix(cr_, &step.matrix);
        step.x = r[0];
        step.y = r[1];
        step.width = std::max(0.0, r[2]);
        step.height = std::max(0.0, r[3]);
        cairo_rectangle(cr_, step.x, step.y, step.width, step.height);
        cairo_clip(cr_);
        clipSteps_.push_back(step);
    }
    cairo_transform(cr_, &m);
    const bool recolour = transform && !transform->isIdentity();
    if (!measuring_ && (p.alpha < 1 || recolour))
        paintGroup(std::min(p.alpha, 1.0), recolour ? transform : std::nullopt, body);
    else body();
    if (clipRect) clipSteps_.pop_back();
    cairo_restore(cr_);
}

// Alpha and colour transforms act on what the whole subtree draws, so the
// subtree is drawn alone into a group no larger than what it covers, its
// pixels transformed, and the group painted in.
template <class Body>
void Painter::paintGroup(double alpha, const std::optional<clips::ColorTransform>& transform, Body&& body) {
    // Within a damage region the group is still made whole, on the pixels
    // a whole frame gives it, and only pasted through the damage.
    const cairo_region_t* damage = damage_;
    damage_ = nullptr;
    const Bounds b = measure(body);
    if (b.empty()) {
        damage_ = damage;
        return;
    }
    cairo_matrix_t user;
    cairo_get_matrix(cr_, &user);
    if (damage) {
        cairo_save(cr_);
        reopenWithoutDamage();
    }
    cairo_identity_matrix(cr_);
    const double x1 = std::floor(b.x1) - 1, y1 = std::floor(b.y1) - 1;
    ClipStep bounds;
    cairo_matrix_init_identity(&bounds.matrix);
    bounds.x = x1;
    bounds.y = y1;
    bounds.width = std::ceil(b.x2) + 1 - x1;
    bounds.height = std::ceil(b.y2) + 1 - y1;
    cairo_rectangle(cr_, bounds.x, bounds.y, bounds.width, bounds.height);
    cairo_clip(cr_);
    clipSteps_.push_back(bounds);
    cairo_set_matrix(cr_, &user);
    cairo_push_group(cr_);
    body();
    cairo_pattern_t* group = cairo_pop_group(cr_);
    clipSteps_.pop_back();
    if (damage) cairo_restore(cr_);
    damage_ = damage;
    if (transform) {
        cairo_surface_t* surface = nullptr;
        if (cairo_pattern_get_surface(group, &surface) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_t* pixels = cairo_surface_map_to_image(surface, nullptr);
            PixelTransform(*transform).apply(pixels);
            cairo_surface_unmap_image(surface, pixels);
        }
    }
    cairo_set_source(cr_, group);
    if (alpha < 1) cairo_paint_with_alpha(cr_, alpha);
    else cairo_paint(cr_);
    cairo_pattern_destroy(group);
}

template <class Body>
Painter::Bounds Painter::measure(Body&& body) {
    const Bounds outer = bounds_;
    bounds_ = Bounds{};
    measuring_ = true;
    cairo_save(cr_);
    body();
    cairo_restore(cr_);
    measuring_ = false;
    const Bounds mine = bounds_;
    bounds_ = outer;
    return mine;
}

Painter::Bounds Painter::deviceBox(double x1, double y1, double x2, double y2) const {
    Bounds b;
    if (!(x2 > x1) || !(y2 > y1)) return b;
    const double xs[] = {x1, x2, x2, x1}, ys[] = {y1, y1, y2, y2};
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        cairo_user_to_device(cr_, &x, &y);
        b.x1 = std::min(b.x1, x);
        b.y1 = std::min(b.y1, y);
        b.x2 = std::max(b.x2, x);
        b.y2 = std::max(b.y2, y);
    }
    return b;
}

void Painter::addUserBox(double x1, double y1, double x2, double y2) {
    const Bounds b = deviceBox(x1, y1, x2, y2);
    if (!b.empty()) addDeviceBox(b.x1, b.y1, b.x2, b.y2);
}

void Painter::addDeviceBox(double x1, double y1, double x2, double y2) {
    bounds_.x1 = std::min(bounds_.x1, x1);
    bounds_.y1 = std::min(bounds_.y1, y1);
    bounds_.x2 = std::max(bounds_.x2, x2);
    bounds_.y2 = std::max(bounds_.y2, y2);
}

// A fill covers no more than its path's bounds, which Cairo finds from the
// path itself; its fill extents would tessellate the path first.
void Painter::addPathExtents(bool stroked) {
    double x1, y1, x2, y2;
    if (stroked) cairo_stroke_extents(cr_, &x1, &y1, &x2, &y2);
    else cairo_path_extents(cr_, &x1, &y1, &x2, &y2);
    addUserBox(x1, y1, x2, y2);
}

bool Painter::setSource(const clips::Paint& paint) {
    switch (paint.kind) {
        case clips::Paint::Kind::None: return false;
        case clips::Paint::Kind::Solid: setSourceColor(cr_, paint.color); return true;
        case clips::Paint::Kind::Linear:
        case clips::Paint::Kind::Radial:
            if (paint.stops.empty()) return false;
            cairo_set_source(cr_, cache_.gradient(paint));
            return true;
    }
    return false;
}

void Painter::drawShape(const clips::Shape& s, const clips::Symbol& owner) {
    using K = clips::Shape::Kind;
    if (s.kind == K::Text) return drawText(s);
    if (s.kind == K::Image) return drawImage(s, owner);
    const bool stroked = s.strokeWidth > 0 && s.stroke.kind != clips::Paint::Kind::None;
    // Kept coverage needs no path: it is made only when missing.
    if (!measuring_ && drawsFromCoverage(s, stroked)) return paintFromCoverage(s, owner, stroked);
    const PathData* data = s.kind == K::Path ? &cache_.path(s, owner.name) : nullptr;
    cairo_new_path(cr_);
    appendShapePath(cr_, s, data);
    if (stroked) cairo_set_line_width(cr_, s.strokeWidth);
    if (measuring_) {
        cairo_matrix_t ctm;
        cairo_get_matrix(cr_, &ctm);
        // What it may touch lies inside the ellipse its box holds (see OwnShape).
        measuredRound_ = s.kind == K::Ellipse && !stroked && ctm.xy == 0 && ctm.yx == 0;
        addPathExtents(stroked);
        cairo_new_path(cr_);
        if (opaqueElement_ >= 0) addOpaqueBoxes(s);
        return;
    }
    const bool edgeless = fadesOutInside(s);
    if (!damage_) return paintShape(s, data, stroked, edgeless, false);
    if (!pathMeetsDamage(stroked)) {
        cairo_new_path(cr_);
        return;
    }
    cairo_new_path(cr_);
    if (cutsToDamage(s, stroked, edgeless)) return paintShape(s, data, stroked, edgeless, true);
    const std::optional<std::vector<cairo_rectangle_int_t>> pieces = piecesAroundInside(s, stroked);
    if (!pieces) return paintShape(s, data, stroked, edgeless, false);
    for (const cairo_rectangle_int_t& r : *pieces) {
        cairo_save(cr_);
        cairo_matrix_t user;
        cairo_get_matrix(cr_, &user);
        cairo_identity_matrix(cr_);
        cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
        cairo_clip(cr_);
        cairo_set_matrix(cr_, &user);
        paintShape(s, data, false, edgeless, false);
        cairo_restore(cr_);
    }
    // The outline on the bands: Cairo's stroker leaves out what lies outside
    // a clip box and may join the rest otherwise, and a thin outline saves
    // little by holes.
    if (!stroked || pieces->empty()) return;
    cairo_save(cr_);
    appendShapePath(cr_, s, data);
    cairo_set_line_width(cr_, s.strokeWidth);
    if (setSource(s.stroke)) cairo_stroke(cr_);
    cairo_new_path(cr_);
    cairo_restore(cr_);
}

// Fills and strokes the shape; `cut`: within the damage alone (see
// cutsToDamage()). Leaves no path.
void Painter::paintShape(const clips::Shape& s, const PathData* data, bool stroked, bool edgeless, bool cut) {
    cairo_save(cr_);
    if (cut) clipToDamage();
    cairo_new_path(cr_);
    appendShapePath(cr_, s, data);
    if (stroked) cairo_set_line_width(cr_, s.strokeWidth);
    const bool box = s.kind == clips::Shape::Kind::Rect || (s.kind == clips::Shape::Kind::RoundRect && !(s.radius > 0));
    const bool fromImage = fillFromColumn(s.fill, box) || fillFromGradientImage(s.fill, edgeless);
    const clips::Paint& f = s.fill;
    if (!fromImage && cut && f.kind != clips::Paint::Kind::Solid) {
        // A gradient drawn itself steps along each row from where it starts:
        // only whole rows keep it as a whole frame draws it.
        cairo_restore(cr_);
        cairo_save(cr_);
        cairo_new_path(cr_);
        appendShapePath(cr_, s, data);
    }
    if (!fromImage && setSource(f)) cairo_fill_preserve(cr_);
    if (stroked && setSource(s.stroke)) cairo_stroke(cr_);
    cairo_new_path(cr_);
    cairo_restore(cr_);
}

// A radial gradient that is clear from its rim outward, filling a shape
// that holds its whole circle: the shape's edge shows nothing (a glow), so
// the gradient's image is pasted whole, a box of whole pixels, which
// a frame drawn in part can cut anywhere and still match.
bool Painter::fadesOutInside(const clips::Shape& s) {
    const clips::Paint& p = s.fill;
    if (p.kind != clips::Paint::Kind::Radial || p.stops.empty() || s.kind != clips::Shape::Kind::Ellipse) return false;
    if (s.strokeWidth > 0 && s.stroke.kind != clips::Paint::Kind::None) return false;
    const auto last = std::max_element(p.stops.begin(), p.stops.end(),
                                       [](const auto& a, const auto& b) { return a.offset < b.offset; });
    if (last->color.a != 0 || !(p.x1 > 0)) return false;
    const double cx = s.x + s.w / 2, cy = s.y + s.h / 2;
    return std::abs(cx - p.x0) < 1e-9 && std::abs(cy - p.y0) < 1e-9 && std::min(s.w, s.h) / 2 >= p.x1;
}

// Whether the current path's pixels, or a device box's, (two more on each
// side, as the survey counts them) meet the damage; the path is kept.
bool Painter::pathMeetsDamage(bool stroked) const {
    double x1, y1, x2, y2;
    if (stroked) cairo_stroke_extents(cr_, &x1, &y1, &x2, &y2);
    else cairo_path_extents(cr_, &x1, &y1, &x2, &y2);
    return meetsDamage(deviceBox(x1, y1, x2, y2));
}

bool Painter::meetsDamage(const Bounds& b) const {
    if (b.empty() || !(std::abs(b.x1) < 1e9 && std::abs(b.y1) < 1e9 && std::abs(b.x2) < 1e9 && std::abs(b.y2) < 1e9))
        return false;
    const int left = int(std::floor(b.x1)) - 2, top = int(std::floor(b.y1)) - 2;
    const cairo_rectangle_int_t box{left, top, int(std::ceil(b.x2)) + 2 - left, int(std::ceil(b.y2)) + 2 - top};
    return cairo_region_contains_rectangle(damage_, &box) != CAIRO_REGION_OVERLAP_OUT;
}

// In a frame drawn in part, a shape is drawn on the bands the caller cut
// (whole rows: Cairo steps each row of a shape from its left, so a shape cut
// across a row may come out a unit off on it). Two cuts are safe and save
// most of the work. A box of whole-pixel colour (a solid or image fill of
// an upright rectangle, a glow's image, a gradient's row or column) is the
// same pixel by pixel however it is cut: it is drawn on the damage alone.
bool Painter::cutsToDamage(const clips::Shape& s, bool stroked, bool edgeless) const {
    cairo_matrix_t ctm;
    cairo_get_matrix(cr_, &ctm);
    const clips::Paint& f = s.fill;
    const bool perPixel = f.kind == clips::Paint::Kind::Solid || f.kind == clips::Paint::Kind::Radial ||
                          (f.kind == clips::Paint::Kind::Linear && (f.x0 == f.x1 || f.y0 == f.y1));
    return ctm.xy == 0 && ctm.yx == 0 && !stroked && perPixel && (boxOnPixels(s) || edgeless) && clipIsPixelBoxes();
}

// An upright box whose edges lie on whole device pixels: every pixel it
// touches it covers wholly, so it comes out the same however it is cut. A
// box with an edge between pixels does not: Cairo works out the coverage
// of a row it covers in part one way for the box alone and another for
// the box cut by a clip of several rectangles (an underline 2.5 pixels
// high came out 7 units off on its edge rows).
bool Painter::boxOnPixels(const clips::Shape& s) const {
    using K = clips::Shape::Kind;
    if (!(s.kind == K::Rect || (s.kind == K::RoundRect && !(s.radius > 0)))) return false;
    cairo_matrix_t ctm;
    cairo_get_matrix(cr_, &ctm);
    if (ctm.xy != 0 || ctm.yx != 0) return false;
    double x1 = s.x, y1 = s.y, x2 = s.x + s.w, y2 = s.y + s.h;
    cairo_user_to_device(cr_, &x1, &y1);
    cairo_user_to_device(cr_, &x2, &y2);
    auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    return whole(x1) && whole(y1) && whole(x2) && whole(y2);
}

// Any other shape of solid paint need not be drawn where it covers every
// pixel whole and the damage is not: a cut there crosses no edge of the
// shape, so no row of its edge is stepped otherwise. The rest around such
// holes, as boxes that meet the damage, each drawn on its own: Cairo works
// a translucent fill out on a mask as large as what the clip leaves of it,
// and the holes would not make that any smaller. None: no such holes.
std::optional<std::vector<cairo_rectangle_int_t>> Painter::piecesAroundInside(const clips::Shape& s,
                                                                              bool stroked) const {
    const clips::Paint& f = s.fill;
    if (f.kind != clips::Paint::Kind::Solid && f.kind != clips::Paint::Kind::None) return std::nullopt;
    cairo_matrix_t ctm;
    cairo_get_matrix(cr_, &ctm);
    double inset = 1;
    if (stroked)
        inset += std::ceil(s.strokeWidth / 2 * std::max(std::hypot(ctm.xx, ctm.yx), std::hypot(ctm.xy, ctm.yy)));
    const std::vector<Bounds> inside = innerBoxes(s, inset);
    if (inside.empty() || !clipIsPixelBoxes()) return std::nullopt;
    cairo_region_t* hidden = cairo_region_create();
    for (const Bounds& b : inside) {
        const cairo_rectangle_int_t hole{int(b.x1), int(b.y1), int(b.x2 - b.x1), int(b.y2 - b.y1)};
        cairo_region_union_rectangle(hidden, &hole);
    }
    cairo_region_subtract(hidden, damage_);
    // A few large holes save nearly all of it; every piece costs a pass
    // over the shape's outline.
    std::vector<cairo_rectangle_int_t> holes(std::size_t(cairo_region_num_rectangles(hidden)));
    for (int i = 0; i < int(holes.size()); ++i) cairo_region_get_rectangle(hidden, i, &holes[std::size_t(i)]);
    cairo_region_destroy(hidden);
    std::sort(holes.begin(), holes.end(),
              [](const auto& a, const auto& b) { return double(a.width) * a.height > double(b.width) * b.height; });
    double x1, y1, x2, y2;
    cairo_new_path(cr_);
    appendShapePath(cr_, s, nullptr);
    if (stroked) cairo_stroke_extents(cr_, &x1, &y1, &x2, &y2);
    else cairo_fill_extents(cr_, &x1, &y1, &x2, &y2);
    cairo_new_path(cr_);
    const Bounds b = deviceBox(x1, y1, x2, y2);
    const int left = int(std::floor(b.x1)) - 2, top = int(std::floor(b.y1)) - 2;
    const cairo_rectangle_int_t around{left, top, int(std::ceil(b.x2)) + 2 - left, int(std::ceil(b.y2)) + 2 - top};
    cairo_region_t* rest = cairo_region_create_rectangle(&around);
    for (std::size_t i = 0; i < std::min<std::size_t>(holes.size(), 3); ++i)
        cairo_region_subtract_rectangle(rest, &holes[i]);
    std::vector<cairo_rectangle_int_t> pieces;
    for (int i = 0, n = cairo_region_num_rectangles(rest); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(rest, i, &r);
        if (cairo_region_contains_rectangle(damage_, &r) != CAIRO_REGION_OVERLAP_OUT) pieces.push_back(r);
    }
    cairo_region_destroy(rest);
    return pieces;
}

// A shape of plain colour, fill or outline, is drawn from its coverage
// (ShapeCoverage.h) in every frame, whole or in part, so that both blend
// the same pixels the same way. Not a box of colour, which Cairo draws
// exactly however it is cut; and only where every clip in force keeps to
// whole pixels, decided by what a whole frame has in force, not by the
// damage, so that both frames decide alike.
bool Painter::drawsFromCoverage(const clips::Shape& s, bool stroked) const {
    using K = clips::Shape::Kind;
    if (s.kind != K::Rect && s.kind != K::RoundRect && s.kind != K::Ellipse && s.kind != K::Path) return false;
    const bool filled = s.fill.kind == clips::Paint::Kind::Solid;
    if (!filled && s.fill.kind != clips::Paint::Kind::None) return false;
    if (stroked && s.stroke.kind != clips::Paint::Kind::Solid) return false;
    if (!filled && !stroked) return false;
    if (!stroked && boxOnPixels(s)) return false;
    cairo_surface_t* onto = cairo_get_group_target(cr_);
    if (cairo_surface_get_type(onto) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(onto) != CAIRO_FORMAT_ARGB32)
        return false;
    double ox, oy;
    cairo_surface_get_device_offset(onto, &ox, &oy);
    return ox == std::floor(ox) && oy == std::floor(oy) && clipStaysOnPixels();
}

// Whether each clip rectangle in force, and the clip the frame began with,
// is a box of whole device pixels.
bool Painter::clipStaysOnPixels() const {
    auto whole = [](double v) { return v == std::floor(v) && std::abs(v) < 1e9; };
    for (const ClipStep& step : clipSteps_) {
        if (step.matrix.xy != 0 || step.matrix.yx != 0) return false;
        double x1 = step.x, y1 = step.y, x2 = step.x + step.width, y2 = step.y + step.height;
        cairo_matrix_transform_point(&step.matrix, &x1, &y1);
        cairo_matrix_transform_point(&step.matrix, &x2, &y2);
        if (!whole(x1) || !whole(y1) || !whole(x2) || !whole(y2)) return false;
    }
    if (!damage_) return pixelClip().has_value();
    if (!baseClip_) return true;
    return std::all_of(baseClip_->begin(), baseClip_->end(), [&](const cairo_rectangle_t& r) {
        return whole(r.x) && whole(r.y) && whole(r.width) && whole(r.height);
    });
}

// The clip in force as whole-pixel device boxes; with none in force, one
// box over everything. Nothing when it is not made of such boxes.
std::optional<std::vector<cairo_rectangle_int_t>> Painter::pixelClip() const {
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr_);
    std::optional<std::vector<cairo_rectangle_int_t>> boxes;
    if (list->status == CAIRO_STATUS_SUCCESS) {
        boxes.emplace();
        for (int i = 0; i < list->num_rectangles; ++i) {
            const cairo_rectangle_t& r = list->rectangles[i];
            if (r.x != std::floor(r.x) || r.y != std::floor(r.y) || r.width != std::floor(r.width) ||
                r.height != std::floor(r.height) || !(std::abs(r.x) < 1e9 && std::abs(r.y) < 1e9 &&
                                                      r.width < 1e9 && r.height < 1e9)) {
                boxes.reset();
                break;
            }
            boxes->push_back({int(r.x), int(r.y), int(r.width), int(r.height)});
        }
    } else {
        // Cairo lists no rectangles for "no clip" either: tell it by the extents.
        double x1, y1, x2, y2, ux1, uy1, ux2, uy2;
        cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
        cairo_reset_clip(cr_);
        cairo_clip_extents(cr_, &ux1, &uy1, &ux2, &uy2);
        if (x1 == ux1 && y1 == uy1 && x2 == ux2 && y2 == uy2) boxes.emplace(1, cairo_rectangle_int_t{-(1 << 29), -(1 << 29), 1 << 30, 1 << 30});
    }
    cairo_rectangle_list_destroy(list);
    cairo_restore(cr_);
    return boxes;
}

// Blends the fill's colour, then the outline's, through their coverage
// into the pixels that the clip and the damage leave: each pixel from its
// own coverage alone, so the damage is all a frame drawn in part touches.
// The current path is kept.
void Painter::paintFromCoverage(const clips::Shape& s, const clips::Symbol& owner, bool stroked) {
    cairo_surface_t* onto = cairo_get_group_target(cr_);
    const SurfaceArea area = areaOf(onto);
    const Coverage* fill = s.fill.kind == clips::Paint::Kind::Solid ? coverageOf(s, owner, false, area) : nullptr;
    const Coverage* outline = stroked ? coverageOf(s, owner, true, area) : nullptr;
    auto meets = [&](const Coverage* c) {
        return c && !c->empty() &&
               (!damage_ || cairo_region_contains_rectangle(damage_, &c->box()) != CAIRO_REGION_OVERLAP_OUT);
    };
    if (!meets(fill) && !meets(outline)) return;
    cairo_region_t* where = cairo_region_create();
    for (const Coverage* c : {fill, outline})
        if (c && !c->empty()) cairo_region_union_rectangle(where, &c->box());
    if (damage_) cairo_region_intersect(where, damage_);
    double ox, oy;
    cairo_surface_get_device_offset(onto, &ox, &oy);
    const cairo_rectangle_int_t pixels{int(-ox), int(-oy), cairo_image_surface_get_width(onto),
                                       cairo_image_surface_get_height(onto)};
    cairo_region_intersect_rectangle(where, &pixels);
    std::optional<std::vector<cairo_rectangle_int_t>> clip;
    if (!cairo_region_is_empty(where)) clip = pixelClip();
    if (clip) {
        cairo_region_t* clipped = cairo_region_create();
        for (const cairo_rectangle_int_t& r : *clip) {
            cairo_rectangle_int_t box = r;
            // "No clip" reaches further than a region holds.
            const int x2 = std::min(r.x + r.width, pixels.x + pixels.width);
            const int y2 = std::min(r.y + r.height, pixels.y + pixels.height);
            box.x = std::max(r.x, pixels.x);
            box.y = std::max(r.y, pixels.y);
            box.width = x2 - box.x;
            box.height = y2 - box.y;
            if (box.width > 0 && box.height > 0) cairo_region_union_rectangle(clipped, &box);
        }
        cairo_region_intersect(where, clipped);
        cairo_region_destroy(clipped);
        cairo_surface_flush(onto);
        auto blend = [&](const Coverage* coverage, clips::Rgba color) {
            if (!coverage) return;
            const std::uint32_t pixel = cache_.coverage().pixelOf(color);
            for (int i = 0, n = cairo_region_num_rectangles(where); i < n; ++i) {
                cairo_rectangle_int_t r;
                cairo_region_get_rectangle(where, i, &r);
                coverage->paint(onto, r, pixel);
            }
        };
        blend(fill, s.fill.color);
        blend(outline, s.stroke.color);
        cairo_surface_mark_dirty(onto);
    }
    cairo_region_destroy(where);
}

// The coverage of the current path's fill or outline over the pixels it
// may touch on the surface (`area`: the target a slice stands for), kept
// by the art cache: its extents are worked out only when it is made.
const Coverage* Painter::coverageOf(const clips::Shape& s, const clips::Symbol& owner, bool outline,
                                    const SurfaceArea& area) {
    CoverageCache::Key key;
    key.shape = &s;
    key.outline = outline;
    cairo_matrix_t ctm;
    cairo_get_matrix(cr_, &ctm);
    key.xx = ctm.xx;
    key.yx = ctm.yx;
    key.xy = ctm.xy;
    key.yy = ctm.yy;
    key.x0 = ctm.x0;
    key.y0 = ctm.y0;
    key.area = {int(-area.offsetX), int(-area.offsetY), int(area.width), int(area.height)};
    return cache_.coverage().get(key, [&] {
        const PathData* data = s.kind == clips::Shape::Kind::Path ? &cache_.path(s, owner.name) : nullptr;
        double x1, y1, x2, y2;
        cairo_new_path(cr_);
        appendShapePath(cr_, s, data);
        if (outline) {
            cairo_set_line_width(cr_, s.strokeWidth);
            cairo_stroke_extents(cr_, &x1, &y1, &x2, &y2);
        } else {
            cairo_fill_extents(cr_, &x1, &y1, &x2, &y2);
        }
        cairo_new_path(cr_);
        const Bounds b = deviceBox(x1, y1, x2, y2);
        if (b.empty() ||
            !(std::abs(b.x1) < 1e7 && std::abs(b.y1) < 1e7 && std::abs(b.x2) < 1e7 && std::abs(b.y2) < 1e7))
            return Coverage{};
        const int left = std::max(int(std::floor(b.x1)) - 2, key.area.x);
        const int top = std::max(int(std::floor(b.y1)) - 2, key.area.y);
        const int right = std::min(int(std::ceil(b.x2)) + 2, key.area.x + key.area.width);
        const int bottom = std::min(int(std::ceil(b.y2)) + 2, key.area.y + key.area.height);
        if (right <= left || bottom <= top) return Coverage{};
        return Coverage::of({left, top, right - left, bottom - top}, [&](cairo_t* cr) {
            cairo_set_matrix(cr, &ctm);
            cairo_set_tolerance(cr, cairo_get_tolerance(cr_));
            cairo_set_antialias(cr, cairo_get_antialias(cr_));
            cairo_set_fill_rule(cr, cairo_get_fill_rule(cr_));
            appendShapePath(cr, s, data);
            if (outline) {
                cairo_set_line_width(cr, s.strokeWidth);
                cairo_set_line_join(cr, cairo_get_line_join(cr_));
                cairo_set_line_cap(cr, cairo_get_line_cap(cr_));
                cairo_set_miter_limit(cr, cairo_get_miter_limit(cr_));
                cairo_stroke(cr);
            } else {
                cairo_fill(cr);
            }
        });
    });
}

// Narrows the clip to the damage, when the clip is made of whole-pixel
// boxes (then the pixels inside stay exactly as they were).
bool Painter::clipToDamage() {
    if (!damage_ || !clipIsPixelBoxes()) return false;
    cairo_matrix_t user;
    cairo_get_matrix(cr_, &user);
    cairo_identity_matrix(cr_);
    for (int i = 0, n = cairo_region_num_rectangles(damage_); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(damage_, i, &r);
        cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
    }
    cairo_clip(cr_);
    cairo_set_matrix(cr_, &user);
    return true;
}

bool Painter::clipIsPixelBoxes() const {
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr_);
    bool boxes = list->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; boxes && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        boxes = r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.width == std::floor(r.width) &&
                r.height == std::floor(r.height);
    }
    cairo_rectangle_list_destroy(list);
    cairo_restore(cr_);
    return boxes;
}

// Fills the current path (kept) from a linear gradient that runs straight
// down the surface, worked out once per row into a column of pixels (a few
// hundred wide, every one alike) and repeated across. Pixman would work it out along every row from where the
// row starts, and a row begun elsewhere (a frame drawn in part) could come
// out a unit off; a column's pixels are the same however the fill is cut.
bool Painter::fillFromColumn(const clips::Paint& paint, bool box) {
    if (paint.kind != clips::Paint::Kind::Linear || paint.stops.empty() || paint.x0 != paint.x1) return false;
    cairo_matrix_t ctm;
    cairo_get_matrix(cr_, &ctm);
    if (ctm.xy != 0 || ctm.yx != 0) return false;
    double x1, y1, x2, y2;
    cairo_fill_extents(cr_, &x1, &y1, &x2, &y2);
    const Bounds b = deviceBox(x1, y1, x2, y2);
    if (b.empty() || !(std::abs(b.x1) < 1e7 && std::abs(b.y1) < 1e7 && std::abs(b.x2) < 1e7 && std::abs(b.y2) < 1e7))
        return false;
    // Only the rows of the surface drawn on (the column repeats down, too).
    cairo_surface_t* onto = cairo_get_group_target(cr_);
    if (cairo_surface_get_type(onto) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    const SurfaceArea area = areaOf(onto);
    const int top = std::max(static_cast<int>(std::floor(b.y1)), static_cast<int>(std::floor(-area.offsetY))) - 1;
    const int bottom =
        std::min(static_cast<int>(std::ceil(b.y2)), static_cast<int>(std::ceil(area.height - area.offsetY))) + 1;
    if (bottom <= top) return false;
    if (box && fillRowsFromColumn(paint, b, top, bottom)) return true;
    // Some columns wide: pixman repeats an image by pasting it whole.
    const int wide = std::clamp(static_cast<int>(std::ceil(b.x2 - b.x1)) + 2, 1, columnWidth);
    cairo_surface_t* column = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, wide, bottom - top);
    if (cairo_surface_status(column) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(column);
        return false;
    }
    paintColumn(column, cache_.gradient(paint), ctm, top);
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_set_source_surface(cr_, column, 0, top);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_REPEAT);
    cairo_fill_preserve(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(column);
    return true;
}

// An upright box on whole pixels, of a gradient whose stops are all
// opaque, takes each row's colour from a column one pixel wide, copied
// along the row where the clip lets it: what pasting the column repeated
// across gives, without pixman repeating it.
bool Painter::fillRowsFromColumn(const clips::Paint& paint, const Bounds& b, int top, int bottom) {
    if (!std::all_of(paint.stops.begin(), paint.stops.end(), [](const auto& s) { return s.color.a == 255; }))
        return false;
    if (b.x1 != std::floor(b.x1) || b.y1 != std::floor(b.y1) || b.x2 != std::floor(b.x2) || b.y2 != std::floor(b.y2))
        return false;
    cairo_surface_t* onto = cairo_get_group_target(cr_);
    if (cairo_image_surface_get_format(onto) != CAIRO_FORMAT_ARGB32) return false;
    const std::optional<std::vector<cairo_rectangle_int_t>> clip = pixelClip();
    if (!clip) return false;
    cairo_matrix_t ctm;
    cairo_get_matrix(cr_, &ctm);
    const GradientImages::Placed column = cache_.gradientImages().column(paint, cache_.gradient(paint), ctm, top,
                                                                          bottom - top);
    if (!column.surface) return false;
    double ox, oy;
    cairo_surface_get_device_offset(onto, &ox, &oy);
    const int left = std::max(int(b.x1), int(-ox)), right = std::min(int(b.x2), int(-ox) + cairo_image_surface_get_width(onto));
    const int first = std::max({int(b.y1), int(-oy), top});
    const int last = std::min({int(b.y2), int(-oy) + cairo_image_surface_get_height(onto), bottom});
    cairo_surface_flush(onto);
    unsigned char* pixels = cairo_image_surface_get_data(onto);
    const int stride = cairo_image_surface_get_stride(onto);
    const unsigned char* colours = cairo_image_surface_get_data(column.surface);
    const int columnStride = cairo_image_surface_get_stride(column.surface);
    for (const cairo_rectangle_int_t& r : *clip) {
        const int x1 = std::max(r.x, left), x2 = std::min(r.x + r.width, right);
        const int y1 = std::max(r.y, first), y2 = std::min(r.y + r.height, last);
        for (int y = y1; y < y2 && x2 > x1; ++y) {
            std::uint32_t colour;
            std::memcpy(&colour, colours + std::ptrdiff_t(y - column.y) * columnStride, sizeof colour);
            auto* row = reinterpret_cast<std::uint32_t*>(pixels + std::ptrdiff_t(y + int(oy)) * stride) + int(ox);
            fillPixels(row + x1, x2 - x1, colour);
        }
    }
    cairo_surface_mark_dirty(onto);
    return true;
}

// Fills the current path (kept) from a gradient evaluated once for where it
// lands: a large radial gradient's pixels, or the one row of a linear
// gradient that runs across the screen (see GradientImages.h). The image
// covers what the fill can touch on the surface within the clip, a pixel
// more for antialiasing. The path is already in device space, so it is
// filled under the identity matrix and the image needs no resampling.
bool Painter::fillFromGradientImage(const clips::Paint& paint, bool wholeImage) {
    if (paint.stops.empty()) return false;
    cairo_matrix_t ctm;
    cairo_get_matrix(cr_, &ctm);
    const bool radial = paint.kind == clips::Paint::Kind::Radial;
    const bool across = paint.kind == clips::Paint::Kind::Linear && paint.y0 == paint.y1 && paint.x0 != paint.x1 &&
                        ctm.xy == 0 && ctm.yx == 0;
    if (!radial && !across) return false;
    cairo_surface_t* onto = cairo_get_group_target(cr_);
    if (cairo_surface_get_type(onto) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    const SurfaceArea area = areaOf(onto);
    const double ox = area.offsetX, oy = area.offsetY;
    if (ox != std::floor(ox) || oy != std::floor(oy)) return false;
    double x1, y1, x2, y2;
    cairo_path_extents(cr_, &x1, &y1, &x2, &y2);
    // What the fill covers around the matrix's offset, whatever fraction of
    // a pixel the offset has: an image made for it is the same wherever the
    // shape moves.
    auto aroundOrigin = [&, ux1 = x1, uy1 = y1, ux2 = x2, uy2 = y2](const cairo_matrix_t& m) {
        cairo_matrix_t linear = m;
        linear.x0 = linear.y0 = 0;
        Bounds r;
        for (const auto& [x, y] : {std::pair{ux1, uy1}, {ux2, uy1}, {ux2, uy2}, {ux1, uy2}}) {
            double dx = x, dy = y;
            cairo_matrix_transform_point(&linear, &dx, &dy);
            r.x1 = std::min(r.x1, dx);
            r.y1 = std::min(r.y1, dy);
            r.x2 = std::max(r.x2, dx);
            r.y2 = std::max(r.y2, dy);
        }
        GradientImages::PixelBox around;
        around.x = static_cast<int>(std::floor(r.x1)) - 2;
        around.y = static_cast<int>(std::floor(r.y1)) - 2;
        around.width = static_cast<int>(std::ceil(r.x2)) + 2 - around.x;
        around.height = static_cast<int>(std::ceil(r.y2)) + 2 - around.y;
        return around;
    };
    Bounds b = deviceBox(x1, y1, x2, y2);
    if (b.empty() || !(std::abs(b.x1) < 1e7 && std::abs(b.y1) < 1e7 && std::abs(b.x2) < 1e7 && std::abs(b.y2) < 1e7))
        return false;
    GradientImages::PixelBox fill;
    fill.x = static_cast<int>(std::floor(b.x1)) - 1;
    fill.y = static_cast<int>(std::floor(b.y1)) - 1;
    fill.width = static_cast<int>(std::ceil(b.x2)) + 1 - fill.x;
    fill.height = static_cast<int>(std::ceil(b.y2)) + 1 - fill.y;
    b.x1 = std::max(b.x1, -ox) - 1;
    b.y1 = std::max(b.y1, -oy) - 1;
    b.x2 = std::min(b.x2, area.width - ox) + 1;
    b.y2 = std::min(b.y2, area.height - oy) + 1;
    // Whether the fill is large enough for an image goes by the fill on the
    // surface, not by the clip: a frame redrawn only in part must choose as
    // the whole frame does, or its pixels would differ by the rounding.
    if (b.empty() || (radial && (b.x2 - b.x1) * (b.y2 - b.y1) < gradientImageMinPixels)) return false;
    if (radial && wholeImage && damage_ && cache_.gradientImages().byteBudget() > 0 && clipStaysOnPixels() &&
        cairo_image_surface_get_format(onto) == CAIRO_FORMAT_ARGB32) {
        pasteGlowTiles(paint, fill);
        return true;
    }
    cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
    const Bounds clip = deviceBox(x1, y1, x2, y2);
    b.x1 = std::max(b.x1, clip.x1 - 1);
    b.y1 = std::max(b.y1, clip.y1 - 1);
    b.x2 = std::min(b.x2, clip.x2 + 1);
    b.y2 = std::min(b.y2, clip.y2 + 1);
    if (b.empty()) return false;
    GradientImages::PixelBox box;
    box.x = static_cast<int>(std::floor(b.x1));
    box.y = static_cast<int>(std::floor(b.y1));
    box.width = static_cast<int>(std::ceil(b.x2)) - box.x;
    box.height = static_cast<int>(std::ceil(b.y2)) - box.y;
    GradientImages& images = cache_.gradientImages();
    const GradientImages::Placed image = radial
                                             ? images.image(paint, cache_.gradient(paint), ctm, box, aroundOrigin(ctm))
                                             : images.row(paint, cache_.gradient(paint), ctm, box, fill);
    if (!image.surface) return false;
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_set_source_surface(cr_, image.surface, image.x, image.y);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    if (!radial) cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_REPEAT);
    if (wholeImage) {
        // The shape's edge shows nothing: the image's pixels go in as they are.
        const int x1 = std::max(fill.x, image.x), y1 = std::max(fill.y, image.y);
        const int x2 = std::min(fill.x + fill.width, image.x + cairo_image_surface_get_width(image.surface));
        const int y2 = std::min(fill.y + fill.height, image.y + cairo_image_surface_get_height(image.surface));
        cairo_new_path(cr_);
        if (x2 > x1 && y2 > y1) {
            cairo_rectangle(cr_, x1, y1, x2 - x1, y2 - y1);
            cairo_fill(cr_);
        }
    } else {
        cairo_fill_preserve(cr_);
    }
    cairo_restore(cr_);
    return true;
}

// A glow in a frame drawn in part: the tiles of its image that the damage
// meets (GradientImages::tiles()), pasted over it where the clip and the
// damage let them, as the whole image would be: their pixels are its
// pixels, blended the same way.
void Painter::pasteGlowTiles(const clips::Paint& paint, const GradientImages::PixelBox& fill) {
    const std::optional<std::vector<cairo_rectangle_int_t>> clip = pixelClip();
    if (!clip) return;
    cairo_surface_t* onto = cairo_get_group_target(cr_);
    double ox, oy;
    cairo_surface_get_device_offset(onto, &ox, &oy);
    const cairo_rectangle_int_t pixels{int(-ox), int(-oy), cairo_image_surface_get_width(onto),
                                       cairo_image_surface_get_height(onto)};
    const cairo_rectangle_int_t box{fill.x, fill.y, fill.width, fill.height};
    cairo_region_t* where = cairo_region_create();
    for (const cairo_rectangle_int_t& r : *clip) {
        const int x1 = std::max({r.x, pixels.x, box.x}), y1 = std::max({r.y, pixels.y, box.y});
        const int x2 = std::min({r.x + r.width, pixels.x + pixels.width, box.x + box.width});
        const int y2 = std::min({r.y + r.height, pixels.y + pixels.height, box.y + box.height});
        if (x2 <= x1 || y2 <= y1) continue;
        const cairo_rectangle_int_t part{x1, y1, x2 - x1, y2 - y1};
        cairo_region_union_rectangle(where, &part);
    }
    cairo_region_intersect(where, damage_);
    cairo_matrix_t ctm;
    cairo_get_matrix(cr_, &ctm);
    const int originX = int(std::round(ctm.x0)), originY = int(std::round(ctm.y0));
    constexpr int side = GradientImages::tileSize;
    auto cellOf = [](int v) { return v >= 0 ? v / side : -((-v + side - 1) / side); };
    cairo_rectangle_int_t extents;
    cairo_region_get_extents(where, &extents);
    std::vector<GradientImages::Cell> cells;
    if (!cairo_region_is_empty(where)) {
        for (int cy = cellOf(extents.y - originY); cy <= cellOf(extents.y + extents.height - 1 - originY); ++cy)
            for (int cx = cellOf(extents.x - originX); cx <= cellOf(extents.x + extents.width - 1 - originX); ++cx) {
                const cairo_rectangle_int_t cell{originX + cx * side, originY + cy * side, side, side};
                if (cairo_region_contains_rectangle(where, &cell) != CAIRO_REGION_OVERLAP_OUT) cells.push_back({cx, cy});
            }
    }
    const std::vector<GradientImages::Placed> tiles = cache_.gradientImages().tiles(paint, ctm, cells);
    cairo_surface_flush(onto);
    unsigned char* data = cairo_image_surface_get_data(onto);
    const int stride = cairo_image_surface_get_stride(onto);
    for (const GradientImages::Placed& tile : tiles) {
        if (!tile.surface) continue;
        const cairo_rectangle_int_t cell{tile.x, tile.y, side, side};
        cairo_region_t* part = cairo_region_copy(where);
        cairo_region_intersect_rectangle(part, &cell);
        const unsigned char* source = cairo_image_surface_get_data(tile.surface);
        const int sourceStride = cairo_image_surface_get_stride(tile.surface);
        for (int i = 0, n = cairo_region_num_rectangles(part); i < n; ++i) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(part, i, &r);
            for (int y = r.y; y < r.y + r.height; ++y)
                overPixels(reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y + int(oy)) * stride) + r.x + int(ox),
                           reinterpret_cast<const std::uint32_t*>(source + std::ptrdiff_t(y - tile.y) * sourceStride) +
                               (r.x - tile.x),
                           r.width);
        }
        cairo_region_destroy(part);
    }
    cairo_surface_mark_dirty(onto);
    cairo_region_destroy(where);
}

// The shape's wholly covered boxes within the clip, when its fill is
// opaque (a colour, or a gradient of opaque stops): nothing drawn before
// it shows there.
void Painter::addOpaqueBoxes(const clips::Shape& s) {
    const clips::Paint& f = s.fill;
    const bool opaque =
        f.kind == clips::Paint::Kind::Solid
            ? f.color.a == 255
            : f.kind != clips::Paint::Kind::None && !f.stops.empty() &&
                  std::all_of(f.stops.begin(), f.stops.end(), [](const auto& stop) { return stop.color.a == 255; });
    if (!opaque) return;
    Bounds clip;
    if (!clipBox(clip)) return;
    // A rectangle covers every pixel wholly inside it: no curve to flatten.
    const double inset = s.kind == clips::Shape::Kind::Rect ? 0 : 1;
    for (const Bounds& b : innerBoxes(withOpaqueOutline(s), inset)) {
        auto pixel = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
        OpaqueBox o;
        o.x1 = pixel(std::max(b.x1, std::ceil(clip.x1)));
        o.y1 = pixel(std::max(b.y1, std::ceil(clip.y1)));
        o.x2 = pixel(std::min(b.x2, std::floor(clip.x2)));
        o.y2 = pixel(std::min(b.y2, std::floor(clip.y2)));
        o.element = opaqueElement_;
        if (o.x2 > o.x1 && o.y2 > o.y1) opaque_->push_back(o);
    }
}

// The device pixels that the shape's fill covers wholly, whole pixels
// `inset` further in, as a few boxes: a rectangle's inside; a rounded
// rectangle's cross and the box whose corners sit on its arcs halfway
// round; the box inside an ellipse with its corners on the curve. Only
// under a matrix that keeps boxes upright. An inset of a pixel covers the
// flattening of curves and the rounding of edges.
// A shape whose opaque fill an opaque outline at least two device pixels
// wide goes round covers every pixel out to the outline's outer edge: the
// fill's antialiased edge lies inside the outline's band, whose pixels take
// the outline's colour whatever the fill left there. That edge is the
// shape grown by half the line (a rounded rectangle's corners by as much; an
// ellipse grown so lies inside it). Otherwise the shape itself.
clips::Shape Painter::withOpaqueOutline(const clips::Shape& s) const {
    using K = clips::Shape::Kind;
    const bool stroked = s.strokeWidth > 0 && s.stroke.kind == clips::Paint::Kind::Solid && s.stroke.color.a == 255;
    if (!stroked || (s.kind != K::Rect && s.kind != K::RoundRect && s.kind != K::Ellipse)) return s;
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    if (m.xy != 0 || m.yx != 0 || cairo_get_line_join(cr_) != CAIRO_LINE_JOIN_MITER) return s;
    if (!(s.strokeWidth * std::min(std::abs(m.xx), std::abs(m.yy)) >= 2)) return s;
    clips::Shape grown = s;
    const double half = s.strokeWidth / 2;
    grown.x -= half;
    grown.y -= half;
    grown.w += s.strokeWidth;
    grown.h += s.strokeWidth;
    if (s.kind == K::RoundRect && s.radius > 0) grown.radius += half;
    return grown;
}

std::vector<Painter::Bounds> Painter::innerBoxes(const clips::Shape& s, double inset) const {
    using K = clips::Shape::Kind;
    std::vector<Bounds> boxes;
    if (!(s.w > 0) || !(s.h > 0)) return boxes;
    if (s.kind != K::Rect && s.kind != K::RoundRect && s.kind != K::Ellipse) return boxes;
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    if (m.xy != 0 || m.yx != 0) return boxes;
    std::array<Bounds, 3> inner;
    int count = 0;
    const double x1 = s.x, y1 = s.y, x2 = s.x + s.w, y2 = s.y + s.h;
    const double diagonal = 1 - std::numbers::sqrt2 / 2;
    if (s.kind == K::Rect || (s.kind == K::RoundRect && !(s.radius > 0))) {
        inner[count++] = {x1, y1, x2, y2};
    } else if (s.kind == K::RoundRect) {
        const double r = std::min(s.radius, std::min(s.w, s.h) / 2), k = r * diagonal;
        inner[count++] = {x1 + r, y1, x2 - r, y2};
        inner[count++] = {x1, y1 + r, x2, y2 - r};
        inner[count++] = {x1 + k, y1 + k, x2 - k, y2 - k};
    } else {
        const double kx = s.w / 2 * diagonal, ky = s.h / 2 * diagonal;
        inner[count++] = {x1 + kx, y1 + ky, x2 - kx, y2 - ky};
    }
    for (int i = 0; i < count; ++i) {
        const Bounds b = deviceBox(inner[i].x1, inner[i].y1, inner[i].x2, inner[i].y2);
        if (b.empty() ||
            !(std::abs(b.x1) < 1e9 && std::abs(b.y1) < 1e9 && std::abs(b.x2) < 1e9 && std::abs(b.y2) < 1e9))
            continue;
        Bounds whole{std::ceil(b.x1) + inset, std::ceil(b.y1) + inset, std::floor(b.x2) - inset,
                     std::floor(b.y2) - inset};
        if (!whole.empty()) boxes.push_back(whole);
    }
    return boxes;
}

// The clip in force as one upright device box (a huge one when there is no
// clip); false when it is not one box.
bool Painter::clipBox(Bounds& box) const {
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr_);
    bool known = false;
    if (list->status == CAIRO_STATUS_SUCCESS) {
        if (list->num_rectangles == 1) {
            const cairo_rectangle_t& r = list->rectangles[0];
            box = {r.x, r.y, r.x + r.width, r.y + r.height};
            known = true;
        }
    } else {
        // Cairo lists no rectangles for "no clip" either: tell it by the extents.
        double x1, y1, x2, y2, ux1, uy1, ux2, uy2;
        cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
        cairo_reset_clip(cr_);
        cairo_clip_extents(cr_, &ux1, &uy1, &ux2, &uy2);
        known = x1 == ux1 && y1 == uy1 && x2 == ux2 && y2 == uy2;
        box = {-1e9, -1e9, 1e9, 1e9};
    }
    cairo_rectangle_list_destroy(list);
    cairo_restore(cr_);
    return known;
}

void Painter::drawText(const clips::Shape& s) {
    if (s.text.empty()) return;
    const bool stroked = s.strokeWidth > 0 && s.stroke.kind != clips::Paint::Kind::None;
    const bool plain = s.fill.kind == clips::Paint::Kind::Solid || s.fill.kind == clips::Paint::Kind::None;
    if (measuring_ || damage_) {
        const auto& [ink, logical] = cache_.textExtents(s);
        const Bounds b = deviceBox(s.x + std::min(ink.x, logical.x), s.y + std::min(ink.y, logical.y),
                                   s.x + std::max(ink.x + ink.width, logical.x + logical.width),
                                   s.y + std::max(ink.y + ink.height, logical.y + logical.height));
        if (measuring_) {
            if (!b.empty()) addDeviceBox(b.x1, b.y1, b.x2, b.y2);
            return;
        }
        if (!meetsDamage(b)) return;
    }
    PangoLayout* layout = cache_.layout({s.text, s.font, s.w, s.align, s.lineSpacing, 0, 0});
    // Glyphs land on whole pixels, each pixel of them worked out alone: in
    // a frame drawn in part plain text is drawn on the damage alone.
    cairo_save(cr_);
    if (damage_ && plain && !stroked) clipToDamage();
    drawLaidOut(s, layout, stroked, plain);
    cairo_restore(cr_);
}

void Painter::drawLaidOut(const clips::Shape& s, PangoLayout* layout, bool stroked, bool plain) {
    cairo_move_to(cr_, s.x, s.y);
    if (plain) {
        // Text with no paint given is still meant to be read: black.
        setSourceColor(cr_, s.fill.kind == clips::Paint::Kind::Solid ? s.fill.color : clips::Rgba{});
        pango_cairo_show_layout(cr_, layout);
    } else if (setSource(s.fill)) {
        pango_cairo_layout_path(cr_, layout);
        cairo_fill(cr_);
    }
    if (stroked && setSource(s.stroke)) {
        cairo_new_path(cr_);
        cairo_move_to(cr_, s.x, s.y);
        pango_cairo_layout_path(cr_, layout);
        cairo_set_line_width(cr_, s.strokeWidth);
        cairo_stroke(cr_);
    }
    cairo_new_path(cr_);
}

void Painter::drawImage(const clips::Shape& s, const clips::Symbol& owner) {
    cairo_surface_t* image = cache_.image(s.image, owner.name);
    if (!image) return;
    const double iw = cairo_image_surface_get_width(image), ih = cairo_image_surface_get_height(image);
    if (iw <= 0 || ih <= 0) return;
    const double w = s.w > 0 ? s.w : iw, h = s.h > 0 ? s.h : ih;
    if (measuring_) {
        addUserBox(s.x, s.y, s.x + w, s.y + h);
        return;
    }
    cairo_save(cr_);
    cairo_translate(cr_, s.x, s.y);
    cairo_scale(cr_, w / iw, h / ih);
    cairo_set_source_surface(cr_, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr_, 0, 0, iw, ih);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Painter::drawTextField(const clips::Symbol& symbol, const std::string& text, clips::ClipId id) {
    const clips::TextFieldSpec& spec = symbol.textField;
    const double w = spec.width, h = spec.height;
    if (!(w > 0) || !(h > 0)) return;
    if (measuring_) {
        addUserBox(0, 0, w, h);
        return;
    }
    cairo_save(cr_);
    cairo_rectangle(cr_, 0, 0, w, h);
    if (setSource(spec.background)) cairo_fill_preserve(cr_);
    cairo_clip(cr_);

    const bool focused = spec.editable && id != 0 && interaction_.focused == id;
    const std::size_t caret = focused ? std::min(interaction_.caret, text.size()) : 0;
    std::string shown;
    TextRequest request{text, spec.font, std::max(1.0, w - 2 * textFieldGutter), spec.align, 1.0, 0, 0};
    if (focused && !interaction_.composition.empty()) {
        shown = text.substr(0, caret) + interaction_.composition + text.substr(caret);
        request.text = shown;
        request.underlineFrom = caret;
        request.underlineTo = caret + interaction_.composition.size();
    }
    PangoLayout* layout = cache_.layout(request);
    setSourceColor(cr_, spec.color);
    cairo_move_to(cr_, textFieldGutter, textFieldGutter);
    pango_cairo_show_layout(cr_, layout);

    if (focused && interaction_.caretShown) {
        // The layout holds the text made well-formed, which may be longer.
        const std::size_t laidOut = std::strlen(pango_layout_get_text(layout));
        const std::size_t at = std::min(caret + interaction_.composition.size(), laidOut);
        PangoRectangle strong;
        pango_layout_get_cursor_pos(layout, static_cast<int>(at), &strong, nullptr);
        cairo_new_path(cr_);
        cairo_rectangle(cr_, textFieldGutter + double(strong.x) / PANGO_SCALE - 0.75,
                        textFieldGutter + double(strong.y) / PANGO_SCALE, 1.5, double(strong.height) / PANGO_SCALE);
        cairo_fill(cr_);
    }
    cairo_restore(cr_);
}

void Painter::drawSlider(const clips::Symbol& symbol, double value) {
    const SliderGeometry g(symbol.slider);
    if (!(g.width() > 0) || !(g.height() > 0)) return;
    if (measuring_) {
        addUserBox(0, 0, g.width(), g.height());
        return;
    }
    const double t = g.trackThickness(), top = g.centreY() - t / 2, x = g.thumbX(value);
    auto bar = [&](double width) {
        clips::Shape s;
        s.kind = clips::Shape::Kind::RoundRect;
        s.y = top;
        s.w = width;
        s.h = t;
        s.radius = t / 2;
        cairo_new_path(cr_);
        appendShapePath(cr_, s, nullptr);
        cairo_fill(cr_);
    };
    setSourceColor(cr_, symbol.slider.track);
    bar(g.width());
    setSourceColor(cr_, symbol.slider.fill);
    bar(x);
    const double r = g.thumbRadius();
    if (r <= 0) return;
    cairo_new_path(cr_);
    cairo_arc(cr_, x, g.centreY(), r, 0, 2 * std::numbers::pi);
    setSourceColor(cr_, symbol.slider.thumb);
    cairo_fill_preserve(cr_);
    // A light thumb on a light screen still needs an edge to be found.
    cairo_set_source_rgba(cr_, 0, 0, 0, 0.25);
    cairo_set_line_width(cr_, 1);
    cairo_stroke(cr_);
}

}  // namespace render
