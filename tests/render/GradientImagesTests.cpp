#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numbers>

#include "platform/render/ArtCache.h"
#include "platform/render/LayerCache.h"
#include "platform/render/RadialPixels.h"
#include "platform/render/Renderer.h"
#include "tests/render/Fixture.h"

namespace render {
namespace {

using testing::childAt;
using testing::rect;
using testing::shapeOn;

clips::Shape glow(double cx, double cy, double r, clips::Rgba c) {
    clips::Shape s = rect(cx - r, cy - r, 2 * r, 2 * r, c);
    s.kind = clips::Shape::Kind::Ellipse;
    s.fill.kind = clips::Paint::Kind::Radial;
    s.fill.x0 = cx;
    s.fill.y0 = cy;
    s.fill.x1 = r;
    clips::Rgba clear = c;
    clear.a = 0;
    s.fill.stops = {{0, c}, {1, clear}};
    return s;
}

clips::Shape ground(double w, double h) {
    clips::Shape s = rect(0, 0, w, h, {});
    s.fill.kind = clips::Paint::Kind::Linear;
    s.fill.y1 = h;
    s.fill.stops = {{0, {20, 40, 90, 255}}, {0.6, {200, 120, 40, 255}}, {1, {240, 240, 250, 255}}};
    s.stroke = testing::solid({0, 0, 0, 255});
    s.strokeWidth = 3;
    return s;
}

// The largest difference of any channel (premultiplied bytes) between two
// surfaces of one size.
int largestDifference(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    const int stride = cairo_image_surface_get_stride(a);
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    int worst = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 4; ++x) worst = std::max(worst, std::abs(pa[y * stride + x] - pb[y * stride + x]));
    return worst;
}

// A screen of large gradients in the ways the course places them: a full
// ground, glows partly off screen, one turned and scaled inside a clip
// rectangle, one seen through a translucent and a recoloured clip.
class GradientScreen : public ::testing::Test {
protected:
    GradientScreen() {
        const int turned = lib.addClip("turned", {shapeOn(glow(0, 0, 260, {255, 200, 40, 200}))});
        const int faded =
            lib.addClip("faded", {shapeOn(ground(500, 300)), shapeOn(glow(250, 150, 200, {0, 90, 255, 160}))});
        lib.root().elements = {shapeOn(ground(1280, 800)), shapeOn(glow(120, 10, 420, {42, 74, 134, 90})),
                               shapeOn(glow(1200, 760, 420, {255, 178, 62, 22}))};
        clips::Element t = childAt(turned, "turned", 700, 300);
        t.keys[0].at.rotation = 33;
        t.keys[0].at.scaleX = 1.3;
        t.keys[0].at.scaleY = 0.7;
        t.clipRect = std::array<double, 4>{520, 180, 390, 260};
        lib.root().elements.push_back(t);
        clips::Element f = childAt(faded, "faded", 60, 420);
        f.keys[0].at.alpha = 0.55;
        lib.root().elements.push_back(f);
        clips::Element g = childAt(faded, "recoloured", 640, 60);
        lib.root().elements.push_back(g);
        stage = lib.start();
        clips::ColorTransform c;
        c.redMultiplier = 0.5;
        c.blueOffset = 40;
        stage->at("recoloured").setColorTransform(c);
    }

    testing::TestLibrary lib;
    std::unique_ptr<clips::Stage> stage;
};

TEST_F(GradientScreen, LooksAsTheGradientsDrawnDirectlyAtEverySize) {
    for (const auto& [w, h] : {std::pair{1280, 800}, {1000, 700}, {1920, 1200}, {333, 517}}) {
        ArtCache imaged, direct;
        direct.gradientImages().setByteBudget(0);
        Renderer viaImages(*stage, imaged), viaGradients(*stage, direct);
        auto a = viaImages.renderImage(w, h, {});
        auto b = viaGradients.renderImage(w, h, {});
        EXPECT_GT(imaged.gradientImages().count(), 0u) << w << "x" << h;
        EXPECT_EQ(direct.gradientImages().count(), 0u);
        // Pixman blends a gradient fetched on the fly and one read from an
        // image through different rounding (a unit), and the image's
        // gradient sits up to half a pixel off, on the nearest whole pixel
        // (a unit more where a glow is steepest).
        EXPECT_LE(largestDifference(a.get(), b.get()), 2) << w << "x" << h;
    }
}

TEST_F(GradientScreen, KeepsImagesAFewFramesAfterTheirLastUse) {
    ArtCache cache;
    Renderer renderer(*stage, cache);
    auto first = renderer.renderImage(1280, 800, {});
    const std::size_t count = cache.gradientImages().count(), bytes = cache.gradientImages().bytes();
    // Two glows on the root and the turned glow; the faded and the
    // recoloured clip place one symbol whole pixels apart, so their glows
    // share one image.
    EXPECT_EQ(count, 4u);
    auto again = renderer.renderImage(1280, 800, {});
    EXPECT_EQ(cache.gradientImages().count(), count);
    EXPECT_EQ(cache.gradientImages().bytes(), bytes);
    EXPECT_EQ(cache.gradientImages().made(), count);
    EXPECT_EQ(largestDifference(first.get(), again.get()), 0);

    // Another size lands elsewhere: new images come, the old ones stay a
    // few frames in case the size comes back, then go.
    renderer.renderImage(640, 400, {});
    EXPECT_EQ(cache.gradientImages().count(), 2 * count);
    for (std::uint64_t n = 0; n < GradientImages::keptFrames; ++n) renderer.renderImage(640, 400, {});
    EXPECT_EQ(cache.gradientImages().count(), count);
    EXPECT_LT(cache.gradientImages().bytes(), bytes);

    stage->at("turned").hide();
    stage->at("faded").hide();
    stage->at("recoloured").hide();
    for (std::uint64_t n = 0; n <= GradientImages::keptFrames; ++n) renderer.renderImage(640, 400, {});
    EXPECT_EQ(cache.gradientImages().count(), 2u);
    EXPECT_LT(cache.gradientImages().bytes(), bytes / 4);
}

// A glow that drifts is pasted from one image, moved on by whole pixels,
// and looks exactly as a glow drawn afresh where it now is.
TEST(GradientImages, ADriftingGlowIsOneImageMovedByWholePixels) {
    testing::TestLibrary lib;
    const int glowClip = lib.addClip("glow", {shapeOn(glow(0, 0, 300, {255, 160, 40, 150}))});
    constexpr int frames = 10;
    clips::Element drift = childAt(glowClip, "glow", 500, 300, 1, frames);
    drift.keys.push_back(drift.keys[0]);
    drift.keys[1].frame = frames;
    drift.keys[1].at.x += 1.3 * frames;
    drift.keys[1].at.y -= 0.7 * frames;
    drift.keys[0].tween = true;
    lib.root().frameCount = frames;
    lib.root().elements = {shapeOn(rect(0, 0, 1280, 800, {20, 30, 60, 255}), 1, frames), drift};
    auto stage = lib.start();
    ArtCache cache;
    Renderer renderer(*stage, cache);
    for (int frame = 1; frame <= frames; ++frame) {
        stage->root().gotoAndStop(frame);
        auto drifted = renderer.renderImage(1280, 800, {});
        ArtCache fresh;
        auto afresh = Renderer(*stage, fresh).renderImage(1280, 800, {});
        EXPECT_EQ(largestDifference(drifted.get(), afresh.get()), 0) << "frame " << frame;
    }
    EXPECT_EQ(cache.gradientImages().made(), 1u);
}

// A glow that drifts behind an opaque card, in frames drawn in part, is
// pasted from tiles of its image on a grid that moves with it: only the
// tiles that the damage meets around the card are made and kept, not the
// glow's whole image, and each frame still equals the frame drawn whole.
// With a budget too small to keep any tile, the tiles are made for each
// frame and the pixels are the same.
TEST(GradientImages, AGlowDrawnInPartKeepsOnlyTheTilesItsDamageMeets) {
    testing::TestLibrary lib;
    constexpr int frames = 12;
    clips::Element drifting = shapeOn(glow(0, 0, 300, {255, 160, 40, 150}), 1, frames);
    drifting.keys = {{1, {}, true}, {frames, {}, false}};
    drifting.keys[0].at.x = 520.4;
    drifting.keys[0].at.y = 380.2;
    drifting.keys[1].at.x = 520.4 + 3.3 * frames;
    drifting.keys[1].at.y = 380.2 - 2.1 * frames;
    const int glowClip = lib.addClip("glow", {drifting}, frames);
    lib.library->symbols[glowClip].startsStopped = false;
    const int cardClip = lib.addClip("card", {shapeOn(rect(0, 0, 560, 520, {250, 246, 238, 255}))});
    lib.root().elements = {shapeOn(rect(0, 0, 1280, 800, {20, 30, 60, 255})), childAt(glowClip, "glow", 0, 0),
                           childAt(cardClip, "card", 250, 130)};
    for (const std::size_t budget : {GradientImages::defaultCeiling, std::size_t(GradientImages::tileSize) * 4}) {
        ArtCache partialArt, wholeArt;
        partialArt.gradientImages().setByteBudget(budget);
        UniqueSurface shown(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 800));
        UniqueSurface fresh(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 800));
        cairo_t* onShown = cairo_create(shown.get());
        cairo_t* onFresh = cairo_create(fresh.get());
        auto stage = lib.start();
        Renderer partial(*stage, partialArt), whole(*stage, wholeArt);
        partial.keepLayerPictures(false);
        whole.keepLayerPictures(false);
        partial.draw(onShown, 1280, 800, {});
        std::size_t mostTiles = 0;
        for (int frame = 2; frame <= frames; ++frame) {
            stage->tick();
            partial.drawChanges(onShown, 1280, 800, {});
            whole.draw(onFresh, 1280, 800, {});
            EXPECT_EQ(largestDifference(shown.get(), fresh.get()), 0) << "frame " << frame << ", budget " << budget;
            mostTiles = std::max(mostTiles, partialArt.gradientImages().tileCount());
        }
        cairo_destroy(onShown);
        cairo_destroy(onFresh);
        // The glow is 600 pixels across: 36 tiles hold all of it, and the
        // card hides its middle.
        if (budget == GradientImages::defaultCeiling) {
            EXPECT_GT(mostTiles, 0u);
            EXPECT_LT(mostTiles, 30u) << "tiles under the card are never made";
        } else {
            EXPECT_EQ(partialArt.gradientImages().tileCount(), 0u);
            EXPECT_GT(partialArt.gradientImages().made(), 0u) << "tiles made for each frame alone";
        }
    }
}

// A large glow's pixels are worked out in bands of rows on several threads;
// each band must come out exactly as the same rows of the one-thread image,
// whatever the matrix, the image's place and the split of its rows, and so
// must any part worked out alone. The image itself is the gradient as
// Cairo draws it, to rounding.
TEST(GradientImages, AGlowWorkedOutInPartsOnManyThreadsIsTheWholeOneThreadImage) {
    struct Case {
        double scaleX, scaleY, turn;
        int width, height, atX, atY;
    };
    const Case cases[] = {
        {3.0, 2.7, 0, 1654, 1195, -17, -17}, {1.5, 1.35, 0, 333, 517, 240, 901}, {1.3, 0.7, 33, 781, 409, -390, -205}};
    clips::Paint paint = glow(120, 10, 420, {42, 74, 134, 90}).fill;
    paint.stops.insert(paint.stops.begin() + 1, clips::GradientStop{0.4, {240, 180, 60, 200}});
    for (const Case& c : cases) {
        cairo_matrix_t linear;
        cairo_matrix_init_rotate(&linear, c.turn * std::numbers::pi / 180);
        cairo_matrix_scale(&linear, c.scaleX, c.scaleY);
        auto made = [&](int threads) {
            UniqueSurface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.width, c.height));
            EXPECT_TRUE(paintRadialPixels(image.get(), paint, linear, c.atX, c.atY, threads));
            return image;
        };
        const UniqueSurface one = made(1);
        for (int threads : {2, 3, 7, 16})
            EXPECT_EQ(largestDifference(one.get(), made(threads).get()), 0)
                << c.width << "x" << c.height << ", " << threads << " threads";
        // A part worked out alone, as a frame drawn in part or an image for
        // part of a fill needs it, has the whole image's pixels there.
        const int px = c.width / 3, py = c.height / 4, pw = c.width / 2, ph = c.height / 3;
        UniqueSurface part(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph));
        ASSERT_TRUE(paintRadialPixels(part.get(), paint, linear, c.atX + px, c.atY + py, 3));
        cairo_surface_flush(part.get());
        auto word = [](cairo_surface_t* s, int x, int y) {
            return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                          y * cairo_image_surface_get_stride(s))[x];
        };
        int unlike = 0;
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x)
                if (word(part.get(), x, y) != word(one.get(), px + x, py + y)) ++unlike;
        EXPECT_EQ(unlike, 0) << c.width << "x" << c.height << ": pixels of the part unlike the whole";

        UniqueSurface drawn(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.width, c.height));
        cairo_t* cr = cairo_create(drawn.get());
        cairo_matrix_t onImage = linear;
        onImage.x0 = -c.atX;
        onImage.y0 = -c.atY;
        cairo_set_matrix(cr, &onImage);
        ArtCache cache;
        cairo_set_source(cr, cache.gradient(paint));
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        EXPECT_LE(largestDifference(one.get(), drawn.get()), 1) << c.width << "x" << c.height;
    }
}

TEST(GradientImages, LeaveSmallGradientsToTheGradientItselfAndMakeForOneFrameWhatNoBudgetHolds) {
    testing::TestLibrary lib;
    lib.root().elements = {shapeOn(glow(100, 100, 40, {255, 0, 0, 255})), shapeOn(ground(1280, 800)),
                           shapeOn(glow(640, 400, 500, {0, 0, 255, 128}))};
    auto stage = lib.start();
    ArtCache roomy, tight;
    tight.gradientImages().setByteBudget(1280 * 800 * 4 / 2);
    Renderer withRoom(*stage, roomy), withoutRoom(*stage, tight);
    auto kept = withRoom.renderImage(1280, 800, {});
    EXPECT_EQ(roomy.gradientImages().made(), 1u) << "the large glow, not the small one";
    EXPECT_EQ(roomy.gradientImages().count(), 1u);
    auto forOneFrame = withoutRoom.renderImage(1280, 800, {});
    EXPECT_EQ(tight.gradientImages().made(), 1u) << "the large glow, made for the frame";
    EXPECT_EQ(tight.gradientImages().count(), 0u);
    EXPECT_EQ(tight.gradientImages().bytes(), 0u);
    EXPECT_EQ(largestDifference(kept.get(), forOneFrame.get()), 0);
}

// On a screen that stands, frames found unchanged still age the images and
// the scratch: they go, and the next change makes again just what it
// needs, to the same pixels as a frame drawn afresh.
TEST(GradientImages, GoWithTheScratchWhileTheScreenStandsAndComeBackToTheSamePixels) {
    testing::TestLibrary lib;
    // Its second frame brings in a clip that draws only off the screen.
    const int away = lib.addClip("away", {shapeOn(rect(2000, 2000, 40, 40, {250, 250, 250, 255}))});
    const int nothing = lib.addClip("nothing", {childAt(away, "away", 0, 0, 2, 2)}, 2);
    const int spot = lib.addClip("spot", {shapeOn(rect(0, 0, 40, 40, {250, 250, 250, 255}))});
    lib.root().elements = {shapeOn(rect(0, 0, 1280, 800, {20, 30, 60, 255})),
                           shapeOn(glow(300, 300, 400, {255, 160, 40, 150})), childAt(nothing, "nothing", 0, 0),
                           childAt(spot, "spot", 500, 420)};
    auto stage = lib.start();
    ArtCache cache;
    Renderer renderer(*stage, cache);
    UniqueSurface shown(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 800));
    cairo_t* cr = cairo_create(shown.get());
    renderer.drawChanges(cr, 1280, 800, {});
    EXPECT_EQ(cache.gradientImages().count(), 1u);
    // Something ticks on that shows nothing.
    for (std::uint64_t n = 0; n < GradientImages::keptFrames; ++n) {
        stage->at("nothing").gotoAndStop(n % 2 ? 1 : 2);
        EXPECT_TRUE(cairo_region_is_empty(renderer.drawChanges(cr, 1280, 800, {})));
    }
    EXPECT_EQ(cache.gradientImages().count(), 0u);
    EXPECT_EQ(cache.gradientImages().bytes(), 0u);
    stage->at("spot").hide();
    EXPECT_FALSE(cairo_region_is_empty(renderer.drawChanges(cr, 1280, 800, {})));
    {
        ArtCache fresh;
        auto afresh = Renderer(*stage, fresh).renderImage(1280, 800, {});
        EXPECT_EQ(largestDifference(shown.get(), afresh.get()), 0);
    }
    // The frame drawn in part used the scratch; a screen that stands lets it go.
    EXPECT_GT(renderer.layers().scratchBytes(), 0u);
    for (int n = 0; n < LayerCache::scratchKeptWhileStanding; ++n) {
        stage->at("nothing").gotoAndStop(n % 2 ? 1 : 2);
        renderer.drawChanges(cr, 1280, 800, {});
    }
    EXPECT_EQ(renderer.layers().scratchBytes(), 0u);
    stage->at("spot").show();
    EXPECT_FALSE(cairo_region_is_empty(renderer.drawChanges(cr, 1280, 800, {})));
    cairo_destroy(cr);
    ArtCache fresh;
    auto afresh = Renderer(*stage, fresh).renderImage(1280, 800, {});
    EXPECT_EQ(largestDifference(shown.get(), afresh.get()), 0);
}

// The least recently used image goes first, and the images never hold
// more than the budget: a screen's worth of glows passing one by one.
TEST(GradientImages, KeepTheMostRecentlyUsedWithinTheirBudget) {
    ArtCache art;
    GradientImages images;
    const GradientImages::PixelBox box{0, 0, 200, 200}, fill{-10, -10, 220, 220};
    const std::size_t one = std::size_t(220) * 220 * 4;
    images.setByteBudget(3 * one + one / 2);
    std::vector<clips::Paint> glows;
    for (int k = 0; k < 5; ++k) glows.push_back(glow(100, 100, 100, {255, 40, std::uint8_t(50 * k), 200}).fill);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    auto use = [&](int k) {
        const GradientImages::Placed placed = images.image(glows[k], art.gradient(glows[k]), identity, box, fill);
        EXPECT_NE(placed.surface, nullptr);
        EXPECT_LE(images.bytes(), images.byteBudget());
        images.endFrame();
    };
    for (int k = 0; k < 3; ++k) use(k);
    use(0);  // 0 is now the most recently used, 1 the least
    use(3);  // pushes out 1
    EXPECT_EQ(images.count(), 3u);
    const std::uint64_t made = images.made();
    use(0);
    use(2);
    use(3);
    EXPECT_EQ(images.made(), made) << "0, 2 and 3 are kept";
    use(1);
    EXPECT_EQ(images.made(), made + 1) << "1 was pushed out";
    use(4);
    EXPECT_EQ(images.count(), 3u);
    EXPECT_LE(images.bytes(), 3 * one);
}

// The budgets follow the screen: a screenful of gradient pixels, three of
// pictures, never below a floor nor above a ceiling.
TEST(GradientImages, BudgetsFollowTheScreenBetweenAFloorAndACeiling) {
    struct Case {
        int width, height;
        std::size_t gradients, pictures;
    };
    constexpr std::size_t mb = 1 << 20;
    const Case cases[] = {{640, 400, GradientImages::leastBudget, LayerCache::leastBudget},
                          {1920, 1080, 1920 * 1080 * 4, 3 * 1920 * 1080 * 4},
                          {2560, 1600, 2560 * 1600 * 4, 3 * 2560 * 1600 * 4},
                          {3840, 2160, 24 * mb, 64 * mb}};
    for (const Case& c : cases) {
        GradientImages images;
        LayerCache layers;
        images.fitScreen(c.width, c.height);
        layers.fitScreen(c.width, c.height);
        EXPECT_EQ(images.byteBudget(), c.gradients) << c.width << "x" << c.height;
        EXPECT_EQ(layers.byteBudget(), c.pictures) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace render
