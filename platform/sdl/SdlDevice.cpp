#include "platform/sdl/SdlDevice.h"

#include <SDL.h>

#include <iostream>

#include "platform/services/WebAddress.h"

namespace sdl {

namespace {

bool openWithSystem(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

}  // namespace

SdlDevice::SdlDevice(Window* window, render::ContentFit& fit, Browser browser)
    : window_(window), fit_(fit), browser_(browser ? std::move(browser) : Browser(openWithSystem)) {
    applyIdleMode();
}

SdlDevice::~SdlDevice() { SDL_EnableScreenSaver(); }

void SdlDevice::setDisplayMode(services::DisplayMode mode) {
    if (window_) window_->setFullScreen(mode == services::DisplayMode::FullScreenInteractive);
}

void SdlDevice::setAlignment(services::Alignment a) {
    if (a == fit_.alignment()) return;
    fit_.setAlignment(a);
    ++layoutRevision_;
}

void SdlDevice::setScaleMode(services::ScaleMode s) {
    if (s == fit_.scaleMode()) return;
    fit_.setScaleMode(s);
    ++layoutRevision_;
}

void SdlDevice::setIdleMode(services::IdleMode mode) {
    idle_ = mode;
    applyIdleMode();
}

// Keep-awake holds only while the course is in front: a course left in the
// background must not keep someone's screen lit.
void SdlDevice::applyIdleMode() {
    if (idle_ == services::IdleMode::KeepAwake && active_) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

void SdlDevice::openUrl(const std::string& url, const std::string& target) {
    // Every address opens in the browser's own window: there is no other
    // window to aim at, whatever `target` names.
    (void)target;
    if (!services::isWebAddress(url)) {
        std::cerr << "course: not opening \"" << url << "\": only http and https addresses go to the browser\n";
        return;
    }
    std::string error;
    if (!browser_(url, error)) std::cerr << "course: cannot open " << url << " (" << error << ")\n";
}

void SdlDevice::quit(int exitCode) {
    if (!exitCode_) exitCode_ = exitCode;
}

void SdlDevice::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    applyIdleMode();
    // A handler may register more; those wait for the next change.
    const auto handlers = active ? focusGained_ : focusLost_;
    for (const auto& h : handlers) h();
}

bool SdlDevice::keyDown(const std::string& name) {
    services::KeyEvent event{name};
    const auto handlers = keyDown_;
    for (const auto& h : handlers) h(event);
    return event.defaultCancelled;
}

}  // namespace sdl
