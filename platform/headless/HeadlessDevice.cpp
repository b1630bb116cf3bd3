/*
 * Records the web addresses opened and passes the script's focus and key events to the registered
 * handlers, in order of registration.
 */
#include "platform/headless/HeadlessDevice.h"

#include "platform/services/WebAddress.h"

namespace headless {

void HeadlessDevice::openUrl(const std::string& url, const std::string& target) {
    if (services::isWebAddress(url)) opened.push_back({url, target});
}

void HeadlessDevice::loseFocus() {
    // Iterates over a copy, so a handler may register another while it runs.
    auto handlers = focusLost_;
    for (auto& h : handlers) h();
}

void HeadlessDevice::gainFocus() {
    auto handlers = focusGained_;
    for (auto& h : handlers) h();
}

bool HeadlessDevice::pressKey(const std::string& name) {
    // One event is shared, so later handlers see an earlier cancel.
    services::KeyEvent event{name};
    auto handlers = keyDown_;
    for (auto& h : handlers) h(event);
    return event.defaultCancelled;
}

}  // namespace headless
