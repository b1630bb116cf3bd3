/*
 * Binds course code to clips in two ways: actions go on a symbol's frames at once, while pointer
 * handlers are packed into wirings that attach them to the stage when run. Paths and frame numbers
 * are checked against the stage's library during installation, so a bad one throws a BindingError
 * before a wiring exists. Control looks its clip up by path at each attachment rather than holding
 * a handle.
 */
#include "content/Installer.h"

#include "content/SharedActions.h"
#include "content/TreeCheck.h"

namespace content {

// The message is built before either string is moved from, because the base class is initialised
// first.
BindingError::BindingError(std::string installer, std::string path, const std::string& what)
    : std::runtime_error(installer + ": \"" + path + "\" " + what),
      installer_(std::move(installer)),
      path_(std::move(path)) {}

// A control with no stage ignores the call, as do the other attaching methods.
void Control::onClick(clips::Handler handler) const {
    if (stage_) stage_->at(path_).on(clips::PointerEvent::Click, "click", std::move(handler));
}

void Control::onClick(std::string_view key, clips::Handler handler) const {
    if (stage_) stage_->at(path_).on(clips::PointerEvent::Click, key, std::move(handler));
}

void Control::onDrag(clips::SliderHandler handler) const {
    if (stage_) stage_->at(path_).onSliderDrag("drag", std::move(handler));
}

void Control::playOnHover() const {
    if (stage_) wireHoverControl(*stage_, path_);
}

void Control::onHover(clips::Handler enter, clips::Handler leave) const {
    if (!stage_) return;
    clips::ClipHandle control = stage_->at(path_);
    control.on(clips::PointerEvent::Enter, "hover", std::move(enter));
    control.on(clips::PointerEvent::Leave, "hover", std::move(leave));
}

// Runs the wirings in the order given; an empty list gives a wiring that does nothing.
Wiring together(std::vector<Wiring> wirings) {
    return [wirings = std::move(wirings)] {
        for (const auto& w : wirings) w();
    };
}

// Never returns, and callers rely on that: they dereference their lookup results straight after
// the check.
void Installer::refuse(std::string_view path, const std::string& what) const {
    throw BindingError(name_, std::string(path), what);
}

// The action belongs to the symbol, not to one placement; the path serves only to name the clip in
// a refusal.
void Installer::bindSymbol(int symbol, std::string_view path, int frame, std::string_view actionName,
                           clips::FrameAction action) const {
    const int last = stage_.library().symbols[symbol].frameCount;
    // Frames count from 1: with a frameCount of 10, frames 1 and 10 pass while 0 and 11 are
    // refused.
    if (frame < 1 || frame > last)
        refuse(path, "has frames 1–" + std::to_string(last) + ", no frame " + std::to_string(frame) + " for \"" +
                         std::string(actionName) + "\"");
    stage_.bindAction(symbol, frame, std::move(action), name_ + ": " + std::string(actionName));
}

void Installer::onFrame(std::string_view path, int frame, std::string_view actionName,
                        clips::FrameAction action) const {
    const auto symbol = symbolAt(stage_.library(), path);
    if (!symbol) refuse(path, "is not placed in the package (bound for \"" + std::string(actionName) + "\")");
    bindSymbol(*symbol, path, frame, actionName, std::move(action));
}

// Reaches the holder through its child's placement, so the caller need not name the holder. A path
// that resolves but has no parent is refused too.
void Installer::onFrameOfHolder(std::string_view childPath, int frame, std::string_view actionName,
                                clips::FrameAction action) const {
    const auto placed = resolveStatic(stage_.library(), childPath);
    if (!placed || !placed->parent)
        refuse(childPath, "is not placed in the package (its holder bound for \"" + std::string(actionName) + "\")");
    const auto holder = stage_.library().findSymbol(placed->parent->name);
    bindSymbol(*holder, childPath, frame, actionName, std::move(action));
}

Control Installer::control(std::string_view path, std::string_view handlerName) const {
    if (!resolveStatic(stage_.library(), path))
        refuse(path, "is not placed in the package (wired for \"" + std::string(handlerName) + "\")");
    // Declared when the control is requested, even if the wiring is never run.
    stage_.declareWiring(std::string(path), name_ + ": " + std::string(handlerName));
    return Control(stage_, std::string(path));
}

Wiring Installer::onClick(std::string_view path, std::string_view handlerName, clips::Handler handler) const {
    // The capture calls control() now, so a bad path throws here and not when the wiring runs. The
    // handler is copied on each run, which lets the same wiring run again.
    return [control = control(path, handlerName), handler = std::move(handler)] { control.onClick(handler); };
}

Wiring Installer::playOnHover(std::string_view path) const {
    return [control = control(path, "plays its look on hover")] { control.playOnHover(); };
}

clips::Stage& Wirings::stage() const { return in_->stage(); }

void Wirings::click(std::string_view path, std::string_view handlerName, clips::Handler handler) {
    add(in_->onClick(path, handlerName, std::move(handler)));
}

void Wirings::playOnHover(std::string_view path) { add(in_->playOnHover(path)); }

}  // namespace content
