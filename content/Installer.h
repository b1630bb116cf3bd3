#pragma once
// How the course's behaviour is put on the clip tree: each part of the
// course is an installer that binds its frame actions and declares the
// controls it wires, by path and by name. Every path is checked as it is
// bound, so a misspelt one stops the course at start-up, before the first
// frame, naming the path and the installer; and the driver can list what
// handles each frame and each control.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clips/Stage.h"

namespace content {

// A binding to a path that the package does not place, or to a frame past
// the clip's last.
class BindingError : public std::runtime_error {
public:
    BindingError(std::string installer, std::string path, const std::string& what);
    const std::string& installer() const { return installer_; }
    const std::string& path() const { return path_; }

private:
    std::string installer_, path_;
};

// A control whose path has been checked, wired when an action says so. Its
// clip is reached afresh at each wiring.
class Control {
public:
    Control() = default;
    Control(clips::Stage& stage, std::string path) : stage_(&stage), path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    // A click handler; wiring it again adds nothing.
    void onClick(clips::Handler handler) const;
    // A click handler under a key of its own, beside the control's own
    // handlers (another part watching this control); wiring the same key
    // again adds nothing.
    void onClick(std::string_view key, clips::Handler handler) const;
    // The control's look is its own animation, played by entering and
    // leaving (see wireHoverControl).
    void playOnHover() const;
    // A slider's drag handler; wiring it again adds nothing.
    void onDrag(clips::SliderHandler handler) const;
    // Entering and leaving run the two handlers (under the key "hover").
    void onHover(clips::Handler enter, clips::Handler leave) const;

private:
    clips::Stage* stage_ = nullptr;
    std::string path_;
};

// Wires handlers on controls checked beforehand; a frame action runs it.
using Wiring = std::function<void()>;
// The wirings run one after the other.
Wiring together(std::vector<Wiring> wirings);

class Installer;

// The wirings that one action runs, each control checked as it is added
// (at install); calling it wires them all.
class Wirings {
public:
    explicit Wirings(const Installer& in) : in_(&in) {}
    clips::Stage& stage() const;
    void click(std::string_view path, std::string_view handlerName, clips::Handler handler);
    void playOnHover(std::string_view path);
    void add(Wiring wiring) { wirings_.push_back(std::move(wiring)); }
    void operator()() const {
        for (const auto& w : wirings_) w();
    }

private:
    const Installer* in_;  // only while installing
    std::vector<Wiring> wirings_;
};

class Installer {
public:
    Installer(clips::Stage& stage, std::string name) : stage_(stage), name_(std::move(name)) {}

    clips::Stage& stage() const { return stage_; }
    const std::string& name() const { return name_; }

    // Binds `action`, named `actionName`, to `frame` of the clip placed at
    // `path` (every clip of that symbol runs it).
    void onFrame(std::string_view path, int frame, std::string_view actionName, clips::FrameAction action) const;
    // The same on the clip that holds the one at `childPath`, for a holder
    // that has no instance name of its own.
    void onFrameOfHolder(std::string_view childPath, int frame, std::string_view actionName,
                         clips::FrameAction action) const;
    // A control at `path` that this installer's actions wire with the
    // handler named `handlerName`.
    Control control(std::string_view path, std::string_view handlerName) const;
    // The wiring of a click handler on the control at `path`, checked now.
    Wiring onClick(std::string_view path, std::string_view handlerName, clips::Handler handler) const;
    // The wiring of a control whose look plays on hover, checked now.
    Wiring playOnHover(std::string_view path) const;

private:
    void bindSymbol(int symbol, std::string_view path, int frame, std::string_view actionName,
                    clips::FrameAction action) const;
    [[noreturn]] void refuse(std::string_view path, const std::string& what) const;

    clips::Stage& stage_;
    std::string name_;
};

}  // namespace content
