#pragma once
// A symbol is the immutable definition of a clip, as loaded from the package:
// frames, labels, what each frame draws and places, timeline sound and the
// authored stops. Live state belongs to Clip, never here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clips/Art.h"
#include "platform/clips/Transform.h"

namespace clips {

// Where an element stands from this frame of its parent on; between two
// keyframes with tween set, the placement moves linearly.
struct Keyframe {
    int frame = 1;
    Placement2D at;
    bool tween = false;
};

// One layer entry of a symbol: a shape, or a child clip placed on a range of
// the symbol's frames. Elements are kept back to front (display order).
struct Element {
    enum class Kind { Shape, Child };
    Kind kind = Kind::Shape;
    int firstFrame = 1, lastFrame = 1;  // inclusive
    Shape shape;                        // Kind::Shape
    std::string instanceName;           // Kind::Child; may be empty
    int symbol = -1;                    // Kind::Child: index in the library
    std::vector<Keyframe> keys;         // empty: placed at the origin, unscaled
    // When set, the element draws and takes pointer input only inside this
    // rectangle of the parent's space (a window onto a larger clip).
    std::optional<std::array<double, 4>> clipRect;  // x, y, w, h
};

enum class SymbolKind {
    Clip,       // a timeline
    Button,     // frame 1 up, 2 over, 3 down; never plays; shows the pointing hand
    TextField,  // display or editable text
    Slider,     // a ready-made slider: track and thumb, values in [minimum, maximum]
};

struct TextFieldSpec {
    bool editable = false;
    double width = 100, height = 30;
    std::string font = "DejaVu Sans 20";
    Rgba color{0, 0, 0, 255};
    Paint background;
    TextAlign align = TextAlign::Left;
    std::string initialText;
};

struct SliderSpec {
    double width = 200, height = 48;
    double minimum = 0, maximum = 1, initial = 1;
    Rgba track{180, 180, 180, 255}, fill{60, 120, 220, 255}, thumb{255, 255, 255, 255};
};

// Audio laid on frames [firstFrame, lastFrame]: sample 0 of the sound
// belongs to firstFrame.
struct SoundSpan {
    int sound = -1;  // index in the library's sounds
    int firstFrame = 1, lastFrame = 1;
};

// Where the element stands when its parent shows `frame`.
Placement2D placementAt(const Element& element, int frame);

struct Symbol;

// The indices of the elements that may be on a frame of a symbol, in
// display order: those the symbol files under the frame, or else all of
// them. Walks still check each one's frames, so both give the same.
class ElementsOn {
public:
    ElementsOn(const Symbol& symbol, int frame);
    std::size_t size() const { return count_; }
    int operator[](std::size_t k) const { return filed_ ? int(filed_[k]) : int(k); }

private:
    const std::uint32_t* filed_ = nullptr;
    std::size_t count_ = 0;
};

struct Symbol {
    std::string name;
    SymbolKind kind = SymbolKind::Clip;
    int frameCount = 1;
    std::vector<std::pair<std::string, int>> labels;  // in frame order
    std::vector<Element> elements;                    // back to front
    std::vector<SoundSpan> sounds;
    std::vector<int> authoredStops;  // frames whose action is a plain stop
    // Named sets of frames that the system binds its actions to, where the
    // frames follow from the content (the cue frames of a sound track).
    std::vector<std::pair<std::string, std::vector<int>>> marks;
    bool startsStopped = false;
    TextFieldSpec textField;
    SliderSpec slider;

    // Filled in by Library::finish(): whether frames differ in what they draw.
    bool drawsSameOnEveryFrame = false;
    // Filled in by Library::finish() for a symbol of many elements, each on
    // a few frames (the words-heard marks: 2,578 elements, at most 16 on a
    // frame): the elements on frame f, in display order, are
    // elementsOnFrame[elementsOnFrameStart[f - 1] .. elementsOnFrameStart[f]).
    // Empty: read them all.
    std::vector<std::uint32_t> elementsOnFrameStart, elementsOnFrame;

    std::optional<int> frameOfLabel(std::string_view label) const;
    // The label placed on exactly this frame, if any.
    const std::string* labelOn(int frame) const;
    bool hasAuthoredStop(int frame) const;
    const std::vector<int>* marked(std::string_view mark) const;
};

}  // namespace clips
