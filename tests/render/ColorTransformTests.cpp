/*
 * Tests colour transforms at three depths: the function for one straight colour, the
 * PixelTransform that works on packed premultiplied pixels, and clips drawn through the renderer.
 * The same tint and red-saturating transforms run through these levels, so their results can be
 * compared. The drawn tests build a small stage, set transforms on named clips and read pixels
 * back un-premultiplied.
 */
#include <gtest/gtest.h>

#include "platform/render/ArtCache.h"
#include "platform/render/PixelTransform.h"
#include "platform/render/Renderer.h"
#include "tests/render/Fixture.h"

namespace render {
namespace {

using testing::pixelAt;
using testing::rect;

// Sets the multipliers alone; the offsets keep the values a new ColorTransform has.
clips::ColorTransform multipliers(double r, double g, double b, double a = 1) {
    clips::ColorTransform t;
    t.redMultiplier = r;
    t.greenMultiplier = g;
    t.blueMultiplier = b;
    t.alphaMultiplier = a;
    return t;
}

// On white this gives 253.98, 121.89 and 20.91, which round to the 254, 122 and 21 expected
// throughout.
const clips::ColorTransform tint = multipliers(0.996, 0.478, 0.082);
const clips::ColorTransform tenfold = multipliers(10, 10, 10);
// Any red from 1 up runs far past 255 and is clamped there, while red 0 stays 0; green and blue
// pass unchanged.
const clips::ColorTransform anyRed = multipliers(16711680, 1, 1);

struct ColorCase {
    const char* what;
    clips::ColorTransform transform;
    clips::Rgba in, out;
};

class TransformColor : public ::testing::TestWithParam<ColorCase> {};

TEST_P(TransformColor, MapsChannelsExactly) {
    const ColorCase& c = GetParam();
    EXPECT_EQ(transformColor(c.in, c.transform), c.out) << c.what;
    // The table-driven path for whole surfaces gives the same, for opaque pixels.
    const std::uint32_t opaque = 0xFF000000u | (c.in.r << 16) | (c.in.g << 8) | c.in.b;
    // Restricted to opaque input and output because there premultiplied and straight channels are
    // equal, so the packed words can be built from the table's values directly.
    if (c.in.a == 255 && c.out.a == 255) {
        const std::uint32_t want = 0xFF000000u | (c.out.r << 16) | (c.out.g << 8) | c.out.b;
        EXPECT_EQ(PixelTransform(c.transform).applyToPixel(opaque), want) << c.what;
    }
}

// 25 and 26 sit on either side of the clamp under the tenfold transform: 250 still fits, 260
// becomes 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformColor,
    ::testing::Values(ColorCase{"white tinted", tint, {255, 255, 255, 255}, {254, 122, 21, 255}},
                      ColorCase{"black under the tint", tint, {0, 0, 0, 255}, {0, 0, 0, 255}},
                      ColorCase{"black under x10", tenfold, {0, 0, 0, 255}, {0, 0, 0, 255}},
                      ColorCase{"black under any-red", anyRed, {0, 0, 0, 255}, {0, 0, 0, 255}},
                      ColorCase{"26 saturates under x10", tenfold, {26, 26, 26, 255}, {255, 255, 255, 255}},
                      ColorCase{"25 under x10", tenfold, {25, 25, 25, 255}, {250, 250, 250, 255}},
                      ColorCase{"red 1 becomes full red", anyRed, {1, 7, 200, 255}, {255, 7, 200, 255}},
                      ColorCase{"red 255 stays full", anyRed, {255, 0, 0, 255}, {255, 0, 0, 255}},
                      ColorCase{"red 0 stays 0", anyRed, {0, 99, 42, 255}, {0, 99, 42, 255}}));

// Blue 0 times infinity would be NaN and must come out as 0, while blue 3 becomes 255. Alpha 255
// gives -255 + 255.4 = 0.4, so 0; alpha 0 gives 255.4, so 255.
TEST(TransformColorEdges, OffsetsClampAndInfiniteMultipliersDoNotTurnIntoNaN) {
    clips::ColorTransform t;
    t.redOffset = 300;
    t.greenOffset = -300;
    t.blueMultiplier = std::numeric_limits<double>::infinity();
    t.alphaMultiplier = -1;
    t.alphaOffset = 255.4;
    EXPECT_EQ(transformColor({10, 200, 0, 255}, t), (clips::Rgba{255, 0, 0, 0}));
    EXPECT_EQ(transformColor({10, 200, 3, 0}, t), (clips::Rgba{255, 0, 255, 255}));
}

TEST(PixelTransform, WorksOnStraightColourOfTranslucentPixels) {
    // 50 % alpha white, premultiplied 128: straight white, tinted, re-premultiplied.
    const std::uint32_t half = (128u << 24) | (128u << 16) | (128u << 8) | 128u;
    const std::uint32_t out = PixelTransform(tint).applyToPixel(half);
    EXPECT_EQ(out >> 24, 128u);
    // 254 * 128 / 255 is 127 in whole numbers. The tolerance of 1 allows for rounding on the way
    // out of premultiplied form and back.
    EXPECT_NEAR(int((out >> 16) & 0xFF), 254 * 128 / 255, 1);
    EXPECT_NEAR(int((out >> 8) & 0xFF), 122 * 128 / 255, 1);
    EXPECT_NEAR(int(out & 0xFF), 21 * 128 / 255, 1);
}

// A pixel of 0 was never drawn on, so offsets must not fill it in. Black at alpha 0x40 was drawn:
// its alpha clamps to 255 and the red offset makes it opaque red.
TEST(PixelTransform, LeavesUndrawnPixelsEmptyEvenWithAnAlphaOffset) {
    clips::ColorTransform t;
    t.alphaOffset = 255;
    t.redOffset = 255;
    EXPECT_EQ(PixelTransform(t).applyToPixel(0), 0u);
    EXPECT_EQ(PixelTransform(t).applyToPixel(0x40000000u), 0xFFFF0000u);
}

// A clip drawing one rectangle, under a colour transform, drawn for real.
class TransformedClip : public ::testing::Test {
protected:
    // Both layouts put the square at (10, 10) to (110, 110) on the stage; what differs is the path
    // to the inner clip, "inner" or "outer.inner".
    std::unique_ptr<clips::Stage> makeStage(clips::Rgba color, bool nested) {
        const int inner = lib.addClip("inner", {testing::shapeOn(rect(0, 0, 100, 100, color))});
        if (nested) {
            const int outer = lib.addClip("outer", {testing::childAt(inner, "inner", 0, 0)});
            lib.root().elements.push_back(testing::childAt(outer, "outer", 10, 10));
        } else {
            lib.root().elements.push_back(testing::childAt(inner, "inner", 10, 10));
        }
        return lib.start();
    }
    // Reads (60, 60), the middle of the square, away from its edges. The cache is new for each
    // call, so no art carries over from an earlier drawing.
    testing::Pixel centre(clips::Stage& stage) {
        ArtCache cache;
        Renderer renderer(stage, cache);
        auto image = renderer.renderImage(1280, 800, {});
        return pixelAt(image.get(), 60, 60);
    }
    testing::TestLibrary lib;
};

TEST_F(TransformedClip, TintsEveryPixelItDraws) {
    auto stage = makeStage({255, 255, 255, 255}, false);
    stage->at("inner").setColorTransform(tint);
    const auto p = centre(*stage);
    EXPECT_EQ(p.r, 254);
    EXPECT_EQ(p.g, 122);
    EXPECT_EQ(p.b, 21);
    EXPECT_EQ(p.a, 255);
}

// Red 1 is the smallest value that must saturate; 40 and 50 show that the other channels are left
// as they were.
TEST_F(TransformedClip, HugeRedMultiplierTurnsAnyRedFull) {
    auto stage = makeStage({1, 40, 50, 255}, false);
    stage->at("inner").setColorTransform(anyRed);
    const auto p = centre(*stage);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 40);
    EXPECT_EQ(p.b, 50);
}

// Green passes through both clips as well: 100 × 1 inside, then × 2 outside, gives 200.
TEST_F(TransformedClip, NestedTransformsApplyInnerThenOuter) {
    auto stage = makeStage({200, 100, 0, 255}, true);
    stage->at("outer.inner").setColorTransform(multipliers(0.5, 1, 1));
    clips::ColorTransform offset;
    offset.redOffset = 100;
    offset.greenMultiplier = 2;
    stage->at("outer").setColorTransform(offset);
    const auto p = centre(*stage);
    EXPECT_EQ(p.r, 200);  // 200 × 0.5 + 100; outer first would give 255
    EXPECT_EQ(p.g, 200);
    EXPECT_EQ(p.b, 0);
}

// The square begins at (10, 10), so (5, 5) shows the background, which must stay white while the
// clip turns black.
TEST_F(TransformedClip, LeavesThePixelsAroundTheClipAlone) {
    auto stage = makeStage({255, 255, 255, 255}, false);
    clips::ColorTransform black = multipliers(0, 0, 0);
    stage->at("inner").setColorTransform(black);
    ArtCache cache;
    Renderer renderer(*stage, cache);
    auto image = renderer.renderImage(1280, 800, {});
    EXPECT_EQ(pixelAt(image.get(), 60, 60).r, 0);
    const auto outside = pixelAt(image.get(), 5, 5);
    EXPECT_EQ(outside.r, 255);
    EXPECT_EQ(outside.g, 255);
}

}  // namespace
}  // namespace render
