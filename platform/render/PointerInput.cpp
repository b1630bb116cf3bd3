#include "platform/render/PointerInput.h"

#include <algorithm>

#include "platform/render/Geometry.h"

namespace render {

namespace {

bool contains(const std::vector<clips::ClipId>& ids, clips::ClipId id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

PointerInput::PointerInput(clips::Stage& stage, HitTester& hits, TextEditor* editor)
    : stage_(stage), hits_(hits), editor_(editor) {}

std::vector<clips::ClipId> PointerInput::chainOf(const clips::Clip* clip) const {
    std::vector<clips::ClipId> chain;
    for (const clips::Clip* c = clip; c; c = c->parent()) chain.push_back(c->id());
    return chain;
}

// Clips removed since the last event get no leave: there is nothing left
// to tell.
void PointerInput::dropRemoved() {
    auto gone = [&](clips::ClipId id) { return stage_.find(id) == nullptr; };
    hovered_.erase(std::remove_if(hovered_.begin(), hovered_.end(), gone), hovered_.end());
    pressed_.erase(std::remove_if(pressed_.begin(), pressed_.end(), gone), pressed_.end());
    if (dragSlider_ != 0 && gone(dragSlider_)) dragSlider_ = 0;
}

// Leaves go innermost first, then enters outermost first, as the pointer
// passes out of one nest of clips and into another.
void PointerInput::hoverOver(const clips::Clip* hit) {
    dropRemoved();
    const std::vector<clips::ClipId> before = hovered_;
    const std::vector<clips::ClipId> after = chainOf(hit);
    hovered_ = after;
    for (clips::ClipId id : before)
        if (!contains(after, id) && stage_.find(id)) stage_.pointerLeave(id);
    for (auto it = after.rbegin(); it != after.rend(); ++it)
        if (!contains(before, *it) && stage_.find(*it)) stage_.pointerEnter(*it);
    // The handlers may have removed some of what is now hovered.
    dropRemoved();
}

void PointerInput::hoverAtPointer() {
    // Taken before the hit test: should the enter and leave handlers change
    // the stage, the next refresh looks again.
    hoveredAtRevision_ = stage_.hitRevision();
    hoverOver(at_ ? hits_.clipAt(*at_) : nullptr);
}

void PointerInput::move(Point design) {
    at_ = design;
    if (dragSlider_ != 0) dragTo(design);
    hoverAtPointer();
}

void PointerInput::press(Point design) {
    move(design);
    const clips::Clip* hit = hits_.clipAt(design);
    down_ = true;
    pressed_ = chainOf(hit);
    dragSlider_ = 0;
    if (editor_) {
        const bool editable =
            hit && hit->symbol().kind == clips::SymbolKind::TextField && hit->symbol().textField.editable;
        if (!editable || !editor_->focus(hit->id())) editor_->blur();
    }
    if (hit && hit->symbol().kind == clips::SymbolKind::Slider) pressSlider(*hit, design);
}

void PointerInput::pressSlider(const clips::Clip& slider, Point design) {
    const auto local = hits_.toLocal(slider, design);
    if (!local) return;
    const SliderGeometry g(slider.symbol().slider);
    if (g.onThumb(*local, slider.sliderValue())) {
        dragSlider_ = slider.id();
        grabOffset_ = local->x - g.thumbX(slider.sliderValue());
    } else {
        // A press on the track moves the thumb there; only drags notify.
        stage_.setSliderValue(slider.id(), g.valueAt(local->x));
    }
}

void PointerInput::dragTo(Point design) {
    const clips::Clip* slider = stage_.find(dragSlider_);
    if (!slider) {
        dragSlider_ = 0;
        return;
    }
    const auto local = hits_.toLocal(*slider, design);
    if (!local) return;
    const SliderGeometry g(slider->symbol().slider);
    stage_.dragSlider(dragSlider_, g.valueAt(local->x - grabOffset_));
}

void PointerInput::release(Point design) {
    const bool wasDragging = dragSlider_ != 0;
    if (wasDragging && at_ && !(*at_ == design)) dragTo(design);
    dragSlider_ = 0;
    at_ = design;
    hoverAtPointer();
    const std::vector<clips::ClipId> released = hovered_;
    const clips::ClipId target = pressed_.empty() ? 0 : pressed_.front();
    down_ = false;
    pressed_.clear();
    // A drag moves a thumb; it is not a click.
    if (!wasDragging && target != 0 && contains(released, target)) stage_.click(target);
}

void PointerInput::leave() {
    at_.reset();
    dragSlider_ = 0;
    down_ = false;
    pressed_.clear();
    hoverAtPointer();
}

void PointerInput::refresh() {
    if (stage_.hitRevision() == hoveredAtRevision_) return;
    if (at_) {
        hoverAtPointer();
    } else {
        hoveredAtRevision_ = stage_.hitRevision();
        dropRemoved();
    }
}

Cursor PointerInput::cursor() const {
    for (clips::ClipId id : hovered_)
        if (const clips::Clip* clip = stage_.find(id); clip && clip->buttonMode()) return Cursor::PointingHand;
    return Cursor::Arrow;
}

void PointerInput::describe(Interaction& into) const {
    into.hovered = hovered_;
    into.pressed = pressed_;
}

}  // namespace render
