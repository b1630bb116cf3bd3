#pragma once
// The device services on a real screen: display mode, alignment and scaling
// of the window, keep-awake while the course is in front, focus and key
// notifications from the window's events, the system browser, and quitting.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/ContentFit.h"
#include "platform/sdl/Window.h"
#include "platform/services/Device.h"

namespace sdl {

class SdlDevice final : public services::Device {
public:
    // The browser is SDL_OpenURL unless a test gives another.
    using Browser = std::function<bool(const std::string& url, std::string& error)>;

    SdlDevice(Window* window, render::ContentFit& fit, Browser browser = {});
    ~SdlDevice() override;

    void setDisplayMode(services::DisplayMode mode) override;
    void setAlignment(services::Alignment a) override;
    void setScaleMode(services::ScaleMode s) override;
    void setIdleMode(services::IdleMode mode) override;
    void onFocusLost(std::function<void()> h) override { focusLost_.push_back(std::move(h)); }
    void onFocusGained(std::function<void()> h) override { focusGained_.push_back(std::move(h)); }
    void onKeyDown(std::function<void(services::KeyEvent&)> h) override { keyDown_.push_back(std::move(h)); }
    void openUrl(const std::string& url, const std::string& target) override;
    void quit(int exitCode) override;

    // From the main loop. Focus handlers run on changes only: the window's
    // first focus event at start-up is not news to the course.
    void setActive(bool active);
    bool active() const { return active_; }
    // Runs the key handlers; true when one cancelled the default action.
    bool keyDown(const std::string& name);
    std::optional<int> exitCode() const { return exitCode_; }
    // Bumped whenever scaling or alignment change what the window shows.
    unsigned layoutRevision() const { return layoutRevision_; }

private:
    void applyIdleMode();

    Window* window_;
    render::ContentFit& fit_;
    Browser browser_;
    services::IdleMode idle_ = services::IdleMode::Normal;
    bool active_ = true;
    unsigned layoutRevision_ = 0;
    std::vector<std::function<void()>> focusLost_, focusGained_;
    std::vector<std::function<void(services::KeyEvent&)>> keyDown_;
    std::optional<int> exitCode_;
};

}  // namespace sdl
