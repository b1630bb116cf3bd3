/*
 * Answers look-ups on a loaded symbol without changing it. Label and mark look-ups scan from the
 * front, so the first match wins. The rest go by frame: ElementsOn narrows down the elements to
 * visit, and placementAt() works out where one stands.
 */
#include "platform/clips/Symbol.h"

#include <algorithm>

namespace clips {

std::optional<int> Symbol::frameOfLabel(std::string_view label) const {
    for (const auto& [name, frame] : labels)
        if (name == label) return frame;
    return std::nullopt;
}

const std::string* Symbol::labelOn(int frame) const {
    for (const auto& [name, at] : labels)
        if (at == frame) return &name;
    return nullptr;
}

Placement2D placementAt(const Element& element, int f) {
    const auto& keys = element.keys;
    if (keys.empty()) return {};
    // The last key at or before the frame (the first when none is); keys
    // are in frame order (Library::finish()), and a tween of a whole
    // timeline has hundreds, looked up for every element drawn each frame.
    const auto after = std::upper_bound(keys.begin() + 1, keys.end(), f,
                                        [](int frame, const Keyframe& k) { return frame < k.frame; });
    // Keys on frames 1, 10 and 20 with f = 12: the search ends at the third, so i is 1. Starting
    // it at the second key keeps i at 0 for frames before the first.
    const std::size_t i = std::size_t(after - keys.begin()) - 1;
    const Keyframe& from = keys[i];
    if (!from.tween || i + 1 >= keys.size() || f <= from.frame) return from.at;
    const Keyframe& to = keys[i + 1];
    // Never divides by zero, as to.frame > f > from.frame here. Keys on 10 and 20 with f = 15 give
    // t = 0.5.
    const double t = double(f - from.frame) / double(to.frame - from.frame);
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    Placement2D p;
    p.x = mix(from.at.x, to.at.x);
    p.y = mix(from.at.y, to.at.y);
    p.scaleX = mix(from.at.scaleX, to.at.scaleX);
    p.scaleY = mix(from.at.scaleY, to.at.scaleY);
    // Mixed as a plain number, not by the shorter turn: 350 to 10 passes through 180.
    p.rotation = mix(from.at.rotation, to.at.rotation);
    p.alpha = mix(from.at.alpha, to.at.alpha);
    return p;
}

ElementsOn::ElementsOn(const Symbol& symbol, int frame) {
    const auto& start = symbol.elementsOnFrameStart;
    if (frame >= 1 && std::size_t(frame) < start.size()) {
        // With starts {0, 2, 5}, frame 2 begins at entry 2 and has 3 elements. This points into
        // the symbol's vector, which must stay unchanged meanwhile.
        filed_ = symbol.elementsOnFrame.data() + start[std::size_t(frame) - 1];
        count_ = start[std::size_t(frame)] - start[std::size_t(frame) - 1];
    } else {
        count_ = symbol.elements.size();
    }
}

bool Symbol::hasAuthoredStop(int frame) const {
    return std::find(authoredStops.begin(), authoredStops.end(), frame) != authoredStops.end();
}

const std::vector<int>* Symbol::marked(std::string_view mark) const {
    for (const auto& [name, frames] : marks)
        if (name == mark) return &frames;
    return nullptr;
}

}  // namespace clips
