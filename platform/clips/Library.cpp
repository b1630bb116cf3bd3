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

// Symbols of fewer elements are read whole; so is one whose elements
// would be filed more often than this many times in all.
constexpr std::size_t fileFromElements = 32;
constexpr std::size_t mostFiled = 1 << 16;

// Files each element under the frames it is on (Symbol::elementsOnFrame).
void fileElementsByFrame(Symbol& s) {
    s.elementsOnFrameStart.clear();
    s.elementsOnFrame.clear();
    if (s.elements.size() < fileFromElements || s.frameCount < 1) return;
    const std::size_t frames = std::size_t(s.frameCount);
    std::vector<std::uint32_t> count(frames, 0);
    std::size_t total = 0;
    for (const Element& e : s.elements) {
        const int first = std::max(e.firstFrame, 1), last = std::min(e.lastFrame, s.frameCount);
        if (first > last) continue;
        total += std::size_t(last - first + 1);
        if (total > mostFiled) return;
        for (int f = first; f <= last; ++f) ++count[std::size_t(f - 1)];
    }
    s.elementsOnFrameStart.assign(frames + 1, 0);
    for (std::size_t f = 0; f < frames; ++f) s.elementsOnFrameStart[f + 1] = s.elementsOnFrameStart[f] + count[f];
    s.elementsOnFrame.resize(total);
    std::vector<std::uint32_t> next(s.elementsOnFrameStart.begin(), s.elementsOnFrameStart.end() - 1);
    for (std::uint32_t i = 0; i < s.elements.size(); ++i) {
        const Element& e = s.elements[i];
        for (int f = std::max(e.firstFrame, 1); f <= std::min(e.lastFrame, s.frameCount); ++f)
            s.elementsOnFrame[next[std::size_t(f - 1)]++] = i;
    }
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
        fileElementsByFrame(s);
    }
    for (int i = 0; i < static_cast<int>(sounds.size()); ++i) soundIndex_.emplace(sounds[i].name, i);
}

}  // namespace clips
