/*
 * Drives PointerInput with moves, presses and releases at stage points and checks what the clips
 * hear. The fixture's handlers append a line per event to a shared log, and take() hands over what
 * has gathered since the last look. PointerInput finds clips through the HitTester and passes
 * focus to the TextEditor. Other checks read the hovered ids, the cursor, the slider's value and
 * the Interaction used for drawing.
 */
#include <gtest/gtest.h>

#include "platform/render/ArtCache.h"
#include "platform/render/HitTester.h"
#include "platform/render/PointerInput.h"
#include "platform/render/TextEditor.h"
#include "tests/render/Fixture.h"

namespace render {
namespace {

using testing::childAt;
using testing::rect;
using testing::shapeOn;
using Log = std::vector<std::string>;

const clips::Rgba grey{128, 128, 128, 255};

// root (two frames)
//   panel  (0,0)    200×200, holding `button` (a button, 50×50 at 50,50)
//   other  (300,0)  100×100
//   slider (500,0)  200×48, values 0…10: thumb radius 22, centre x 22…178
//   field  (0,400)  an editable text field, 200×40
//   gone   (300,300) 100×100, on frame 1 only
class Pointer : public ::testing::Test {
protected:
    void SetUp() override {
        clips::Symbol button;
        button.name = "button";
        button.kind = clips::SymbolKind::Button;
        button.elements.push_back(shapeOn(rect(0, 0, 50, 50, grey)));
        const int b = lib.add(button);
        const int panel = lib.addClip("panel", {shapeOn(rect(0, 0, 200, 200, grey)), childAt(b, "button", 50, 50)});
        const int square = lib.addClip("square", {shapeOn(rect(0, 0, 100, 100, grey))});
        clips::Symbol slider;
        slider.name = "slider";
        slider.kind = clips::SymbolKind::Slider;
        // The thumb's centre travels 178 − 22 = 156 units for values 0…10, which is what the
        // positions in the drag tests are worked out from.
        slider.slider.width = 200;
        slider.slider.height = 48;
        slider.slider.minimum = 0;
        slider.slider.maximum = 10;
        slider.slider.initial = 0;
        const int s = lib.add(slider);
        clips::Symbol field;
        field.name = "field";
        field.kind = clips::SymbolKind::TextField;
        field.textField.editable = true;
        field.textField.width = 200;
        field.textField.height = 40;
        const int f = lib.add(field);
        // The second frame exists so that going to it removes `gone`, which is placed on frame 1
        // alone, while the other children span both frames.
        lib.root().frameCount = 2;
        lib.root().elements = {childAt(panel, "panel", 0, 0, 1, 2), childAt(square, "other", 300, 0, 1, 2),
                               childAt(s, "slider", 500, 0, 1, 2), childAt(f, "field", 0, 400, 1, 2),
                               childAt(square, "gone", 300, 300, 1, 1)};
        stage = lib.start();
        // The slider and field are left out, so pointer events on them add nothing to the log; the
        // slider reports through its drag handler below.
        for (const char* path : {"panel", "panel.button", "other", "gone"}) {
            const std::string name = stage->at(path).get()->instanceName();
            stage->at(path).on(clips::PointerEvent::Enter, "log", [this, name] { log.push_back("enter " + name); });
            stage->at(path).on(clips::PointerEvent::Leave, "log", [this, name] { log.push_back("leave " + name); });
            stage->at(path).on(clips::PointerEvent::Click, "log", [this, name] { log.push_back("click " + name); });
        }
        // Logs ten times the value as a whole number, so a value of 5 reads "drag 50" and one
        // decimal place would still show.
        stage->at("slider").onSliderDrag("log",
                                         [this](double v) { log.push_back("drag " + std::to_string(int(v * 10))); });
        // Built in order of need: the pointer input takes the stage, the tester and the editor, so
        // it comes last. As members are destroyed in reverse, it also goes before them.
        hits = std::make_unique<HitTester>(*stage, cache);
        editor = std::make_unique<TextEditor>(*stage);
        pointer = std::make_unique<PointerInput>(*stage, *hits, editor.get());
    }
    // Empties the log as it returns it, so an expectation sees just the events since the previous
    // call. Calling it without using the result discards the setup's events.
    Log take() { return std::exchange(log, {}); }

    testing::TestLibrary lib;
    std::unique_ptr<clips::Stage> stage;
    ArtCache cache;
    std::unique_ptr<HitTester> hits;
    std::unique_ptr<TextEditor> editor;
    std::unique_ptr<PointerInput> pointer;
    Log log;
};

TEST_F(Pointer, EntersOuterFirstAndLeavesInnerFirst) {
    pointer->move({75, 75});
    EXPECT_EQ(take(), (Log{"enter panel", "enter button"}));
    pointer->move({80, 80});
    EXPECT_EQ(take(), Log{});
    pointer->move({10, 10});  // still in the panel, out of the button
    EXPECT_EQ(take(), Log{"leave button"});
    pointer->move({75, 75});
    EXPECT_EQ(take(), Log{"enter button"});
    // The old chain is left from the inside out before the new one is entered, so a handler never
    // sees both branches hovered at once in the log.
    pointer->move({350, 50});
    EXPECT_EQ(take(), (Log{"leave button", "leave panel", "enter other"}));
    pointer->leave();
    EXPECT_EQ(take(), Log{"leave other"});
    EXPECT_TRUE(pointer->hovered().empty());
}

TEST_F(Pointer, ClicksWhenReleasedOverThePressedClipOrInsideIt) {
    pointer->move({75, 75});
    take();
    pointer->press({75, 75});
    pointer->release({75, 75});
    // The click reaches the innermost clip, then its ancestors with handlers.
    EXPECT_EQ(take(), (Log{"click button", "click panel"}));

    // The pointer was last over the button, so the press itself moves it and sends the leave.
    pointer->press({10, 10});
    pointer->release({75, 75});  // inside the pressed panel
    // The release moves the pointer into the button first and then clicks. The click goes to the
    // panel, which was pressed; the button lies inside it but was not pressed, so it gets none.
    EXPECT_EQ(take(), (Log{"leave button", "enter button", "click panel"}));

    pointer->press({75, 75});
    pointer->release({10, 10});  // moved off the button before letting go
    // The panel is under the release and contains the button, yet gets no click: the release has
    // to be over the pressed clip or something inside it, not over its parent.
    EXPECT_EQ(take(), Log{"leave button"});

    pointer->press({10, 10});
    pointer->release({350, 50});
    EXPECT_EQ(take(), (Log{"leave panel", "enter other"}));
}

TEST_F(Pointer, ATouchEntersBeforeItClicksAndLeavesWhenLifted) {
    // No move comes first, as with a finger. The press has to send the enters itself, and leave()
    // ends the hover after the click.
    pointer->press({75, 75});
    pointer->release({75, 75});
    pointer->leave();
    EXPECT_EQ(take(),
              (Log{"enter panel", "enter button", "click button", "click panel", "leave button", "leave panel"}));
}

TEST_F(Pointer, SendsNothingToClipsRemovedMeanwhile) {
    pointer->move({350, 350});
    EXPECT_EQ(take(), Log{"enter gone"});
    // Takes `gone` off the stage while it is still hovered. Neither later move may send it a
    // leave; the first lands on nothing, the second enters `other`.
    stage->root().gotoAndStop(2);
    pointer->move({351, 351});
    pointer->move({350, 50});
    EXPECT_EQ(take(), Log{"enter other"});
}

TEST_F(Pointer, LeavesAClipThatHidUnderAStillPointer) {
    pointer->move({350, 50});
    take();
    stage->at("other").hide();
    // Tests again at the last known position, so a change on the stage is noticed without a move.
    pointer->refresh();
    // Hidden clips hear nothing: the leave is dropped by the stage, the
    // hover is still given up.
    EXPECT_EQ(take(), Log{});
    EXPECT_TRUE(std::find(pointer->hovered().begin(), pointer->hovered().end(), stage->at("other").id()) ==
                pointer->hovered().end());
}

// The pointer is hit-tested again only when something it could hit
// changed; each change here must still be seen under a pointer that stays.
TEST_F(Pointer, FollowsWhatComesAndGoesUnderAStillPointer) {
    // Looks the clip up by path on each call, since `gone` is removed and placed again during the
    // test. An id of 0 counts as not hovered.
    const auto hovering = [&](const char* path) {
        const clips::ClipId id = stage->at(path).id();
        return id != 0 && std::find(pointer->hovered().begin(), pointer->hovered().end(), id) != pointer->hovered().end();
    };
    pointer->move({350, 350});
    EXPECT_EQ(take(), Log{"enter gone"});
    // Nothing has changed since the move, so a second look must not repeat the enter.
    pointer->refresh();
    EXPECT_EQ(take(), Log{});
    stage->at("gone").setTakesPointer(false);
    pointer->refresh();
    // A clip that takes no pointer hears nothing, but is no longer hovered.
    EXPECT_EQ(take(), Log{});
    EXPECT_FALSE(hovering("gone"));
    stage->at("gone").setTakesPointer(true);
    pointer->refresh();
    // The hover was given up while the clip took no pointer, so this counts as a fresh arrival and
    // sends the enter again.
    EXPECT_EQ(take(), Log{"enter gone"});
    stage->root().gotoAndStop(2);
    pointer->refresh();
    EXPECT_TRUE(pointer->hovered().empty());
    stage->root().gotoAndStop(1);
    pointer->refresh();
    EXPECT_TRUE(hovering("gone"));
}

TEST_F(Pointer, ShowsTheHandOverButtonsAndInsideClipsMarkedAsButtons) {
    pointer->move({75, 75});
    EXPECT_EQ(pointer->cursor(), Cursor::PointingHand);
    pointer->move({10, 10});
    EXPECT_EQ(pointer->cursor(), Cursor::Arrow);
    // Changes the clip under an unmoving pointer. The cursor must follow at once, with neither a
    // move nor a refresh in between.
    stage->at("panel").setButtonMode(true);
    EXPECT_EQ(pointer->cursor(), Cursor::PointingHand);
    pointer->move({350, 50});
    EXPECT_EQ(pointer->cursor(), Cursor::Arrow);
}

TEST_F(Pointer, DraggingTheThumbNotifiesOncePerMovementWithinTheRange) {
    // At value 0 the thumb's centre is at 500 + 22 = 522. The grab offset of 5 is kept for the
    // whole drag.
    pointer->press({527, 24});  // 5 right of the thumb's centre
    EXPECT_TRUE(pointer->dragging());
    // 605 − 5 = 600 is 100 in the slider, and (100 − 22) / 156 × 10 = 5. The two moves after it
    // run past the ends and are held at 10 and 0. The release repeats the last position and so
    // adds no notification.
    pointer->move({605, 24});  // thumb centre at 100: value 5, no jump by the grab offset
    pointer->move({900, 30});  // past the end
    pointer->move({450, 24});  // before the start
    pointer->release({450, 24});
    EXPECT_EQ(take(), (Log{"drag 50", "drag 100", "drag 0"}));
    EXPECT_DOUBLE_EQ(stage->at("slider").sliderValue(), 0);
    EXPECT_FALSE(pointer->dragging());
}

TEST_F(Pointer, PressingTheTrackMovesTheThumbWithoutANotification) {
    // The far end is 500 + 178 = 678, well away from the thumb at 522, so the press lands on the
    // track. The value jumps to 10, but no drag begins.
    pointer->press({678, 24});  // where the thumb sits at the maximum
    EXPECT_FALSE(pointer->dragging());
    EXPECT_DOUBLE_EQ(stage->at("slider").sliderValue(), 10);
    // Would give 5 if a drag were under way; the value must stay at 10.
    pointer->move({600, 24});
    pointer->release({600, 24});
    EXPECT_EQ(take(), Log{});
    EXPECT_DOUBLE_EQ(stage->at("slider").sliderValue(), 10);
}

TEST_F(Pointer, PressingAnEditableFieldGivesItFocusAndPressingElsewhereTakesItAway) {
    pointer->press({20, 420});
    pointer->release({20, 420});
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->focused(), stage->at("field").id());
    // Any press away from the field will do here; `other` is a plain clip that takes no text.
    pointer->press({350, 50});
    EXPECT_FALSE(editor->hasFocus());
}

TEST_F(Pointer, DescribesHoverAndPressForDrawing) {
    // The press alone is enough to set the hover too, as no move comes before it.
    pointer->press({75, 75});
    Interaction now;
    pointer->describe(now);
    const clips::ClipId button = stage->at("panel.button").id();
    EXPECT_TRUE(now.isHovered(button));
    EXPECT_TRUE(now.isPressed(button));
    // The pressed state covers the ancestors as well as the innermost clip.
    EXPECT_TRUE(now.isPressed(stage->at("panel").id()));
    pointer->release({75, 75});
    // The same Interaction is filled a second time, so describe must replace the earlier pressed
    // clips rather than add to them. The hover stays, because the pointer has not left the button.
    pointer->describe(now);
    EXPECT_TRUE(now.pressed.empty());
    EXPECT_TRUE(now.isHovered(button));
}

}  // namespace
}  // namespace render
