#pragma once
// Turns pointer movement, presses and releases (mouse and touch alike, in
// design coordinates) into the stage's enter, leave, click and slider
// events, and keeps the hover and press state that buttons are drawn from.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/clips/Stage.h"
#include "platform/render/HitTester.h"
#include "platform/render/Interaction.h"
#include "platform/render/Point.h"
#include "platform/render/TextEditor.h"

namespace render {

enum class Cursor { Arrow, PointingHand };

class PointerInput {
public:
    // `editor` (optional) gets focus when an editable field is pressed and
    // loses it when anything else is.
    PointerInput(clips::Stage& stage, HitTester& hits, TextEditor* editor = nullptr);

    void move(Point design);
    // A press first moves the pointer there: a finger arrives and presses
    // at once, and its control must see the enter before the click.
    void press(Point design);
    void release(Point design);
    // The pointer has left the window, or the finger was lifted: every
    // hovered clip is left.
    void leave();
    // Hit-tests again where the pointer is, after the tree changed under a
    // pointer that did not move (a panel opened beneath it). While neither
    // the pointer nor anything it could hit changed, there is nothing to do.
    void refresh();

    Cursor cursor() const;
    // The clip under the pointer and its ancestors, innermost first.
    const std::vector<clips::ClipId>& hovered() const { return hovered_; }
    bool isDown() const { return down_; }
    bool dragging() const { return dragSlider_ != 0; }

    void describe(Interaction& into) const;

private:
    std::vector<clips::ClipId> chainOf(const clips::Clip* clip) const;
    void hoverOver(const clips::Clip* hit);
    // Hit-tests at the pointer and hovers over what it finds.
    void hoverAtPointer();
    void pressSlider(const clips::Clip& slider, Point design);
    void dragTo(Point design);
    void dropRemoved();

    clips::Stage& stage_;
    HitTester& hits_;
    TextEditor* editor_;
    std::optional<Point> at_;             // where the pointer is, while it is over the window
    // The stage's hit revision when hovered_ was last brought up to date.
    std::uint64_t hoveredAtRevision_ = 0;
    std::vector<clips::ClipId> hovered_;  // innermost first
    bool down_ = false;
    std::vector<clips::ClipId> pressed_;  // the clip pressed and its ancestors
    clips::ClipId dragSlider_ = 0;
    double grabOffset_ = 0;  // pointer x minus thumb x when the drag began
};

}  // namespace render
