#pragma once
// The live child of each element, found while a pass walks a symbol's
// elements in order (drawing: first to last; hit testing: last to first).
// A clip keeps its children in element order, so the cursor only steps on:
// a clip with n children costs n steps per pass, not n for every element.

#include <cstddef>

#include "platform/clips/Clip.h"

namespace render {

class LiveChildren {
public:
    enum class Direction { Forward, Backward };

    LiveChildren(const clips::Clip* live, Direction direction)
        : live_(live),
          direction_(direction),
          next_(live && direction == Direction::Backward ? static_cast<std::ptrdiff_t>(live->children().size()) - 1
                                                         : 0) {}

    // The child placed by element `elementIndex`, or null. Successive calls
    // must go the cursor's way.
    const clips::Clip* at(int elementIndex) {
        if (!live_) return nullptr;
        const auto& kids = live_->children();
        const auto count = static_cast<std::ptrdiff_t>(kids.size());
        if (direction_ == Direction::Forward) {
            while (next_ < count && kids[std::size_t(next_)]->elementIndex() < elementIndex) ++next_;
        } else {
            while (next_ >= 0 && kids[std::size_t(next_)]->elementIndex() > elementIndex) --next_;
        }
        if (next_ < 0 || next_ >= count) return nullptr;
        const clips::Clip* child = kids[std::size_t(next_)].get();
        return child->elementIndex() == elementIndex ? child : nullptr;
    }

private:
    const clips::Clip* live_;
    Direction direction_;
    std::ptrdiff_t next_;
};

}  // namespace render
