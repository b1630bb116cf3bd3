/*
 * Answers from a clip's current state whether it has handlers for an event and where its parent
 * places it.
 */
#include "platform/clips/Clip.h"

namespace clips {

bool Clip::hasHandlers(PointerEvent e) const {
    switch (e) {
        case PointerEvent::Click: return !clickHandlers_.empty();
        case PointerEvent::Enter: return !enterHandlers_.empty();
        case PointerEvent::Leave: return !leaveHandlers_.empty();
    }
    return false;
}

Placement2D Clip::placement() const {
    // The root has no parent to place it.
    if (!element_ || !parent_) return {};
    return placementAt(*element_, parent_->frame());
}

}  // namespace clips
