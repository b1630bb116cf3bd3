#include "platform/headless/HeadlessDevice.h"

namespace headless {

bool isWebAddress(const std::string& url) {
    auto starts = [&](const char* scheme) { return url.rfind(scheme, 0) == 0 && url.size() > std::string(scheme).size(); };
    if (!starts("http://") && !starts("https://")) return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

void HeadlessDevice::openUrl(const std::string& url, const std::string& target) {
    if (isWebAddress(url)) opened.push_back({url, target});
}

void HeadlessDevice::loseFocus() {
    auto handlers = focusLost_;
    for (auto& h : handlers) h();
}

void HeadlessDevice::gainFocus() {
    auto handlers = focusGained_;
    for (auto& h : handlers) h();
}

bool HeadlessDevice::pressKey(const std::string& name) {
    services::KeyEvent event{name};
    auto handlers = keyDown_;
    for (auto& h : handlers) h(event);
    return event.defaultCancelled;
}

}  // namespace headless
