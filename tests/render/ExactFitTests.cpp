/*
 * Tests the mapping between the 1280 × 800 design area and a window of another shape, where each
 * axis has its own scale. The first tests work on coordinates alone, through ContentFit and
 * StageView; the last draws coloured squares and looks for them at the scaled places, so the
 * numbers and the drawing are held to the same rule.
 */
#include <gtest/gtest.h>

#include "platform/render/ArtCache.h"
#include "platform/render/ContentFit.h"
#include "platform/render/Renderer.h"
#include "platform/render/StageView.h"
#include "tests/render/Fixture.h"

namespace render {
namespace {

// A window size and one point given twice: in window pixels and in design units.
struct FitCase {
    int width, height;
    Point window, design;
};

class ExactFit : public ::testing::TestWithParam<FitCase> {};

// The app's fit and the tests' views are one mapping: exact fit stretches
// the design area to the window in width and height independently.
TEST_P(ExactFit, MapsPointerCoordinatesBothWays) {
    // The point goes from window to design through toDesign, then back by hand from the fitted
    // rectangle, so the two must agree with each other as well as with the table.
    const FitCase& c = GetParam();
    const ContentFit fit(1280, 800);
    const FitTarget target{double(c.width), double(c.height), 1};
    const Point d = fit.toDesign(target, c.window);
    EXPECT_DOUBLE_EQ(d.x, c.design.x);
    EXPECT_DOUBLE_EQ(d.y, c.design.y);
    const FitRect r = fit.rect(target);
    EXPECT_DOUBLE_EQ(r.x + c.design.x * r.width / 1280, c.window.x);
    EXPECT_DOUBLE_EQ(r.y + c.design.y * r.height / 800, c.window.y);
}

// At 640 × 800 a window x counts double and y is unchanged, so (10, 10) is (20, 10). At 2560 × 400
// x halves and y doubles, so (100, 300) is (50, 600).
INSTANTIATE_TEST_SUITE_P(
    Shapes, ExactFit,
    ::testing::Values(FitCase{640, 800, {320, 400}, {640, 400}}, FitCase{640, 800, {640, 800}, {1280, 800}},
                      FitCase{640, 800, {10, 10}, {20, 10}}, FitCase{2560, 400, {2560, 0}, {1280, 0}},
                      FitCase{2560, 400, {100, 300}, {50, 600}}, FitCase{1280, 800, {0, 0}, {0, 0}}));

TEST(StageViewFit, KeepsTheLastGoodSizeWhenTheWindowCollapses) {
    testing::TestLibrary lib;
    auto stage = lib.start();
    StageView view(*stage);
    view.resize(640, 400);
    view.resize(0, 0);
    // A size with one bad side is refused whole: the usable height of 100 must not replace 400.
    view.resize(-5, 100);
    EXPECT_EQ(view.target().width, 640);
    EXPECT_EQ(view.target().height, 400);
    // 320 of 640 window pixels is half the width, hence 640 of 1280 design units.
    EXPECT_DOUBLE_EQ(view.fit().toDesign(view.target(), {320, 200}).x, 640);
}

// The design area's corners land in the target's corners whatever its
// shape: nothing is cut off and no border shows.
TEST(ExactFitDrawing, StretchesTheDesignAreaToTheTargetIndependently) {
    testing::TestLibrary lib;
    // Later elements draw over earlier ones, so the blue ground has to come first, with the red
    // and green corner squares on top.
    lib.root().elements.push_back(testing::shapeOn(testing::rect(0, 0, 1280, 800, {0, 0, 255, 255})));
    lib.root().elements.push_back(testing::shapeOn(testing::rect(1180, 700, 100, 100, {255, 0, 0, 255})));
    lib.root().elements.push_back(testing::shapeOn(testing::rect(0, 0, 100, 100, {0, 255, 0, 255})));
    auto stage = lib.start();
    ArtCache cache;
    Renderer renderer(*stage, cache);
    // One target squeezes the width, the other stretches it and halves the height, so a single
    // scale for both axes would fail.
    for (auto [w, h] : {std::pair{640, 800}, std::pair{2560, 400}}) {
        auto image = renderer.renderImage(w, h, {});
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const auto red = testing::pixelAt(image.get(), w - 1, h - 1);
        EXPECT_EQ(red.r, 255);
        EXPECT_EQ(red.b, 0);
        EXPECT_EQ(testing::pixelAt(image.get(), 0, 0).g, 255);
        // The red square is 100 design pixels: w/12.8 and h/8 target pixels.
        const int redLeft = static_cast<int>(1180 * w / 1280.0), redTop = static_cast<int>(700 * h / 800.0);
        // The red square starts at (590, 700) in the 640 × 800 image and at (2360, 350) in the
        // 2560 × 400 one. One pixel before either edge must still be blue, one pixel past both
        // must be red.
        EXPECT_EQ(testing::pixelAt(image.get(), redLeft - 1, h - 1).b, 255);
        EXPECT_EQ(testing::pixelAt(image.get(), w - 1, redTop - 1).b, 255);
        EXPECT_EQ(testing::pixelAt(image.get(), redLeft + 1, redTop + 1).r, 255);
        EXPECT_EQ(testing::pixelAt(image.get(), w / 2, h / 2).b, 255);
    }
}

}  // namespace
}  // namespace render
