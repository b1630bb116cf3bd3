/*
 * Forwards calls to a clip that may have gone. A handle holds the clip's id and looks it up on the
 * stage for every call, so it keeps no clip pointer that could dangle. Once the lookup fails,
 * commands do nothing and queries answer zero, false or empty. Changes go through the Stage, while
 * queries read the clip directly.
 */
#include "platform/clips/ClipHandle.h"

#include "platform/clips/Stage.h"

namespace clips {

Clip* ClipHandle::get() const { return stage_ ? stage_->find(id_) : nullptr; }
bool ClipHandle::present() const { return get() != nullptr; }

// Resolved below this clip itself: its own path from the root may name an
// earlier sibling (unnamed, or named alike) first.
ClipHandle ClipHandle::at(std::string_view path) const {
    Clip* clip = get();
    if (!clip) return {};
    return stage_->at(*clip, path);
}

// The body sees the clip as `c` and runs only if the lookup succeeds, so its arguments are not
// even moved from when the clip is gone. Commas in a body must stand inside parentheses, or the
// preprocessor splits it into several arguments.
#define WITH_CLIP(body)    \
    if (Clip* c = get()) { \
        body;              \
    }

void ClipHandle::gotoAndStop(int frame) const { WITH_CLIP(stage_->gotoFrame(*c, frame, false)) }
void ClipHandle::gotoAndStop(std::string_view label) const { WITH_CLIP(stage_->gotoLabel(*c, label, false)) }
void ClipHandle::gotoAndPlay(int frame) const { WITH_CLIP(stage_->gotoFrame(*c, frame, true)) }
void ClipHandle::gotoAndPlay(std::string_view label) const { WITH_CLIP(stage_->gotoLabel(*c, label, true)) }
void ClipHandle::play() const { WITH_CLIP(stage_->play(*c)) }
void ClipHandle::stop() const { WITH_CLIP(stage_->stop(*c)) }
void ClipHandle::nextFrame() const { WITH_CLIP(stage_->nextFrame(*c)) }
void ClipHandle::prevFrame() const { WITH_CLIP(stage_->prevFrame(*c)) }
void ClipHandle::show() const { WITH_CLIP(stage_->setVisible(*c, true)) }
void ClipHandle::hide() const { WITH_CLIP(stage_->setVisible(*c, false)) }
void ClipHandle::setColorTransform(const ColorTransform& t) const { WITH_CLIP(stage_->setColorTransform(*c, t)) }
void ClipHandle::setButtonMode(bool on) const { WITH_CLIP(stage_->setButtonMode(*c, on)) }
void ClipHandle::setTakesPointer(bool on) const { WITH_CLIP(stage_->setTakesPointer(*c, on)) }
void ClipHandle::setText(std::string text) const { WITH_CLIP(stage_->setText(*c, std::move(text))) }
void ClipHandle::on(PointerEvent e, std::string_view key, Handler h) const {
    WITH_CLIP(stage_->wire(*c, e, key, std::move(h)))
}
void ClipHandle::onSliderDrag(std::string_view key, SliderHandler h) const {
    WITH_CLIP(stage_->wireSliderDrag(*c, key, std::move(h)))
}

#undef WITH_CLIP

// A new clip starts on frame 1; 0 is the answer for a missing one.
int ClipHandle::frame() const {
    Clip* c = get();
    return c ? c->frame() : 0;
}
int ClipHandle::frameCount() const {
    Clip* c = get();
    return c ? c->symbol().frameCount : 0;
}
// False for a stopped clip and for a missing one alike; present() tells them apart.
bool ClipHandle::playing() const {
    Clip* c = get();
    return c && c->playing();
}
bool ClipHandle::visible() const {
    Clip* c = get();
    return c && c->visible();
}
// Empty when the clip is gone and also when labelOn() finds no label for its frame. The result is
// a copy, so it stays valid after the clip goes.
std::string ClipHandle::currentLabel() const {
    Clip* c = get();
    if (!c) return {};
    const std::string* label = c->symbol().labelOn(c->frame());
    return label ? *label : std::string();
}
std::string ClipHandle::text() const {
    Clip* c = get();
    return c ? c->text() : std::string();
}
double ClipHandle::sliderValue() const {
    Clip* c = get();
    return c ? c->sliderValue() : 0.0;
}

}  // namespace clips
