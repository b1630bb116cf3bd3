#pragma once
// A clip is a live instance of a symbol: the frame it shows, whether it
// plays, whether it is shown, its colour transform, its children and the
// handlers wired on it. Only the Stage changes a clip; everyone else reads.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clips/Symbol.h"
#include "platform/clips/Transform.h"

namespace clips {

using ClipId = std::uint64_t;

enum class PointerEvent { Click, Enter, Leave };

using Handler = std::function<void()>;
using SliderHandler = std::function<void(double)>;

class Clip {
public:
    ClipId id() const { return id_; }
    int symbolIndex() const { return symbolIndex_; }
    const Symbol& symbol() const { return *symbol_; }
    const std::string& instanceName() const { return element_ ? element_->instanceName : rootName_; }
    // The element of the parent's symbol that placed this clip; null for the root.
    const Element* element() const { return element_; }
    int elementIndex() const { return elementIndex_; }
    Clip* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Clip>>& children() const { return children_; }

    int frame() const { return frame_; }
    bool playing() const { return playing_; }
    bool visible() const { return visible_; }
    bool buttonMode() const { return buttonMode_; }
    bool takesPointer() const { return takesPointer_; }
    const std::optional<ColorTransform>& colorTransform() const { return colorTransform_; }
    const std::string& text() const { return text_; }
    double sliderValue() const { return sliderValue_; }
    bool hasHandlers(PointerEvent e) const;
    bool hasSliderHandlers() const { return !sliderHandlers_.empty(); }

    // Placement in the parent's space at the parent's current frame.
    Placement2D placement() const;

    // Grows whenever this clip or one below it changes the frame it shows,
    // its children, visibility, colour transform, text or slider value: a
    // subtree whose number stands draws as it did (given the same place
    // and the same pointer and focus).
    std::uint64_t subtreeChanges() const { return subtreeChanges_; }

private:
    friend class Stage;
    struct Wired {
        std::string key;
        Handler handler;
    };

    ClipId id_ = 0;
    int symbolIndex_ = -1;
    const Symbol* symbol_ = nullptr;
    const Element* element_ = nullptr;
    int elementIndex_ = -1;
    Clip* parent_ = nullptr;
    std::vector<std::unique_ptr<Clip>> children_;  // in display order

    int frame_ = 1;
    bool playing_ = true;
    bool visible_ = true;
    bool buttonMode_ = false;
    bool takesPointer_ = true;
    std::optional<ColorTransform> colorTransform_;
    std::string text_;
    double sliderValue_ = 0;

    std::vector<Wired> clickHandlers_, enterHandlers_, leaveHandlers_;
    std::vector<std::pair<std::string, SliderHandler>> sliderHandlers_;

    // The tick in which the clip last changed frame or started playing:
    // such a clip does not advance again in that tick.
    std::uint64_t movedInTick_ = 0;
    std::uint64_t startedInTick_ = 0;
    // Counts frame entries, so an action can tell that its clip moved on.
    std::uint64_t entries_ = 0;
    // Clips playing in this subtree, this one included: a tick looks for
    // playing clips only where there are some.
    int playingBelow_ = 0;
    std::uint64_t subtreeChanges_ = 0;

    static inline const std::string rootName_ = "root";
};

}  // namespace clips
