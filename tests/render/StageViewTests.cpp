/*
 * Drives a StageView over a stage with one button and one editable text field, and checks that
 * taps, pointer moves, typing and ticks come out as clicks, cursor shapes, text focus and redraw
 * requests. The button's handler counts into the fixture, so a click shows only when hit testing
 * found the button. Input arrives in two coordinate systems: taps in design coordinates, pointer
 * calls in window pixels, which depend on the last resize.
 */
#include <gtest/gtest.h>

#include "platform/render/StageView.h"
#include "tests/render/Fixture.h"

namespace render {
namespace {

using testing::childAt;
using testing::rect;
using testing::shapeOn;

// What a window and the script driver do with a view: taps at design
// coordinates, pointer input in window pixels, typing, idle frames.
class View : public ::testing::Test {
protected:
    // The button covers x 1180 to 1280 and y 700 to 800 of the design. It is red on frame 1 and
    // green on frame 2, so a pixel tells which state was drawn.
    void SetUp() override {
        clips::Symbol button;
        button.name = "button";
        button.kind = clips::SymbolKind::Button;
        button.frameCount = 2;
        button.elements = {shapeOn(rect(0, 0, 100, 100, {255, 0, 0, 255}), 1, 1),
                           shapeOn(rect(0, 0, 100, 100, {0, 255, 0, 255}), 2, 2)};
        clips::Symbol field;
        field.name = "field";
        field.kind = clips::SymbolKind::TextField;
        field.textField.editable = true;
        lib.root().elements = {childAt(lib.add(button), "button", 1180, 700), childAt(lib.add(field), "field", 0, 0)};
        stage = lib.start();
        stage->at("button").on(clips::PointerEvent::Click, "count", [this] { ++clicks; });
        view = std::make_unique<StageView>(*stage);
    }
    testing::TestLibrary lib;
    std::unique_ptr<clips::Stage> stage;
    std::unique_ptr<StageView> view;
    int clicks = 0;
};

TEST_F(View, TapsThroughHitTestingAtDesignCoordinates) {
    view->tap(1200, 750);
    EXPECT_EQ(clicks, 1);
    // 80 units left of the button's edge, so the count must stay at 1.
    view->tap(1100, 750);
    EXPECT_EQ(clicks, 1);
}

TEST_F(View, MapsWindowPixelsToDesignSpace) {
    // Twice the design's width and half its height: x 2400 halves to 1200 and y 380 doubles to
    // 760. One scale for both axes would miss the button.
    view->resize(2560, 400);
    view->pointerMove(2400, 380);  // design (1200, 760)
    EXPECT_EQ(view->cursor(), Cursor::PointingHand);
    view->pointerPress(2400, 380);
    view->pointerRelease(2400, 380);
    EXPECT_EQ(clicks, 1);
    view->pointerGone();
    EXPECT_EQ(view->cursor(), Cursor::Arrow);
}

TEST_F(View, DrawsTheHoveredStateAndThenIdles) {
    // Half the design's size each way, so pixel (630, 390) is design (1260, 780), inside the
    // button.
    view->resize(640, 400);
    UniqueSurface target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 400));
    cairo_t* cr = cairo_create(target.get());
    view->draw(cr);
    EXPECT_FALSE(view->needsRedraw());
    EXPECT_EQ(testing::pixelAt(target.get(), 630, 390).r, 255);
    view->pointerMove(630, 390);
    ASSERT_TRUE(view->needsRedraw());
    view->draw(cr);
    EXPECT_EQ(testing::pixelAt(target.get(), 630, 390).g, 255);
    view->afterTick();
    EXPECT_FALSE(view->needsRedraw());
    cairo_destroy(cr);
}

TEST_F(View, TurnsTextInputOnWhileAFieldHasFocus) {
    EXPECT_FALSE(view->wantsTextInput());
    view->tap(10, 10);
    EXPECT_TRUE(view->wantsTextInput());
    view->editor().insert("Hi there");
    EXPECT_EQ(stage->at("field").text(), "Hi there");
    EXPECT_TRUE(view->needsRedraw());
    view->tap(1200, 750);
    EXPECT_FALSE(view->wantsTextInput());
}

}  // namespace
}  // namespace render
