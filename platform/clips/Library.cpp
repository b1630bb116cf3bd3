#include "platform/clips/Library.h"

#include <algorithm>

namespace clips {

namespace {

// A symbol whose every element spans all its frames without moving draws the
// same picture on each frame, so playing it changes nothing on screen.
bool drawsSame(const Symbol& s) {
    return std::all_of(s.elements.begin(), s.elements.end(), [&](const Element& e) {
        return e.firstFrame <= 1 && e.lastFrame >= s.frameCount && e.keys.size() <= 1;
    });
}

}  // namespace

std::optional<int> Library::findSymbol(std::string_view name) const {
    auto it = symbolIndex_.find(name);
    if (it == symbolIndex_.end()) return std::nullopt;
    return it->second;
}

std::optional<int> Library::findSound(std::string_view name) const {
    auto it = soundIndex_.find(name);
    if (it == soundIndex_.end()) return std::nullopt;
    return it->second;
}

void Library::finish() {
    symbolIndex_.clear();
    soundIndex_.clear();
    for (int i = 0; i < static_cast<int>(symbols.size()); ++i) {
        auto& s = symbols[i];
        symbolIndex_.emplace(s.name, i);
        std::sort(s.labels.begin(), s.labels.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        for (auto& e : s.elements)
            std::sort(e.keys.begin(), e.keys.end(),
                      [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; });
        s.drawsSameOnEveryFrame = drawsSame(s);
    }
    for (int i = 0; i < static_cast<int>(sounds.size()); ++i) soundIndex_.emplace(sounds[i].name, i);
}

}  // namespace clips
