#pragma once
// What the user is doing that changes the picture without changing the
// stage: where the pointer is, what is held down, which field has focus and
// where its caret is. PointerInput and TextEditor fill it in; the renderer
// draws button states and carets from it and redraws when it changes.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/clips/Clip.h"

namespace render {

struct Interaction {
    // The clip under the pointer and all its ancestors, innermost first.
    std::vector<clips::ClipId> hovered;
    // The clip the pointer went down on and its ancestors, while it is down.
    std::vector<clips::ClipId> pressed;
    clips::ClipId focused = 0;  // the editable text field with keyboard focus
    std::size_t caret = 0;      // byte offset in the focused field's text
    std::string composition;    // the input method's text, shown at the caret
    bool caretShown = false;    // the blink phase

    bool isHovered(clips::ClipId id) const { return std::find(hovered.begin(), hovered.end(), id) != hovered.end(); }
    bool isPressed(clips::ClipId id) const { return std::find(pressed.begin(), pressed.end(), id) != pressed.end(); }
    friend bool operator==(const Interaction&, const Interaction&) = default;
};

}  // namespace render
