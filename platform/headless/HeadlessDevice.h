#pragma once
// The device services without a screen: every request is kept so that a
// script can print it, and focus and key notifications come from the script.

#include <optional>
#include <string>
#include <vector>

#include "platform/services/Device.h"

namespace headless {

struct OpenedUrl {
    std::string url, target;
};

class HeadlessDevice : public services::Device {
public:
    void setDisplayMode(services::DisplayMode m) override { displayMode = m; }
    void setAlignment(services::Alignment a) override { alignment = a; }
    void setScaleMode(services::ScaleMode s) override { scaleMode = s; }
    void setIdleMode(services::IdleMode i) override { idleMode = i; }
    void onFocusLost(std::function<void()> h) override { focusLost_.push_back(std::move(h)); }
    void onFocusGained(std::function<void()> h) override { focusGained_.push_back(std::move(h)); }
    void onKeyDown(std::function<void(services::KeyEvent&)> h) override { keyDown_.push_back(std::move(h)); }
    void openUrl(const std::string& url, const std::string& target) override;
    void quit(int exitCode) override {
        if (!exitCode_) exitCode_ = exitCode;
    }

    // What the script does.
    void loseFocus();
    void gainFocus();
    // True when a handler cancelled the key's default action.
    bool pressKey(const std::string& name);

    std::optional<int> exitCode() const { return exitCode_; }

    std::optional<services::DisplayMode> displayMode;
    std::optional<services::Alignment> alignment;
    std::optional<services::ScaleMode> scaleMode;
    std::optional<services::IdleMode> idleMode;
    std::vector<OpenedUrl> opened;

private:
    std::vector<std::function<void()>> focusLost_, focusGained_;
    std::vector<std::function<void(services::KeyEvent&)>> keyDown_;
    std::optional<int> exitCode_;
};

}  // namespace headless
