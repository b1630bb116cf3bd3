#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/render/ArtCache.h"
#include "platform/render/Geometry.h"
#include "platform/render/RenderError.h"
#include "platform/render/Renderer.h"
#include "tests/render/Fixture.h"

namespace render {
namespace {

using testing::childAt;
using testing::Pixel;
using testing::pixelAt;
using testing::rect;
using testing::shapeOn;

const clips::Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};

// Tolerance 0 for opaque pixels inside shapes; antialiased or blended
// pixels are compared with a stated few units.
void expectPixel(cairo_surface_t* s, int x, int y, clips::Rgba want, int tolerance = 0) {
    const Pixel p = pixelAt(s, x, y);
    EXPECT_NEAR(p.r, want.r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(p.g, want.g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(p.b, want.b, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(p.a, want.a, tolerance) << "at " << x << "," << y;
}
const clips::Rgba white{255, 255, 255, 255};

int darkPixels(cairo_surface_t* s, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (pixelAt(s, x, y).r < 128) ++n;
    return n;
}

class Drawing : public ::testing::Test {
protected:
    UniqueSurface draw(const Interaction& now = {}) {
        if (!stage) stage = lib.start();
        if (!renderer) renderer = std::make_unique<Renderer>(*stage, *cache);
        return renderer->renderImage(1280, 800, now);
    }
    clips::Clip& clip(const char* path) { return *stage->at(path).get(); }

    std::vector<std::string> reports;
    testing::TestLibrary lib;
    std::unique_ptr<clips::Stage> stage;
    std::unique_ptr<ArtCache> cache =
        std::make_unique<ArtCache>(std::filesystem::path(), [this](const std::string& m) { reports.push_back(m); });
    std::unique_ptr<Renderer> renderer;
};

TEST_F(Drawing, FillsLinearAndRadialGradients) {
    clips::Shape linear = rect(0, 0, 200, 100, red);
    linear.fill.kind = clips::Paint::Kind::Linear;
    linear.fill.x0 = 0;
    linear.fill.x1 = 200;
    linear.fill.stops = {{0, red}, {1, blue}};
    clips::Shape radial = rect(300, 0, 200, 200, red);
    radial.kind = clips::Shape::Kind::Ellipse;
    radial.fill.kind = clips::Paint::Kind::Radial;
    radial.fill.x0 = 400;
    radial.fill.y0 = 100;
    radial.fill.x1 = 100;
    radial.fill.stops = {{0, green}, {1, black}};
    lib.root().elements = {shapeOn(linear), shapeOn(radial)};
    auto image = draw();
    expectPixel(image.get(), 0, 50, red, 2);
    expectPixel(image.get(), 199, 50, blue, 2);
    expectPixel(image.get(), 100, 50, {128, 0, 127, 255}, 2);
    expectPixel(image.get(), 400, 100, green, 2);
    expectPixel(image.get(), 480, 100, {0, 51, 0, 255}, 3);  // 80 % of the way out
    expectPixel(image.get(), 305, 5, white);                 // outside the ellipse
}

TEST_F(Drawing, LaysOutTextInItsBoxWithAlignmentAndWrapping) {
    auto text = [](double y, const char* s, double w, clips::TextAlign align) {
        clips::Shape t = rect(100, y, w, 50, black);
        t.kind = clips::Shape::Kind::Text;
        t.text = s;
        t.font = "DejaVu Sans 30";
        t.align = align;
        return shapeOn(t);
    };
    lib.root().elements = {text(0, "Hello", 400, clips::TextAlign::Left),
                           text(100, "Hello", 400, clips::TextAlign::Right),
                           text(300, "one two three four five", 150, clips::TextAlign::Left)};
    auto image = draw();
    EXPECT_GT(darkPixels(image.get(), 100, 0, 200, 50), 100);  // the left-aligned word
    EXPECT_EQ(darkPixels(image.get(), 300, 0, 500, 50), 0);
    EXPECT_EQ(darkPixels(image.get(), 100, 100, 300, 150), 0);  // the right-aligned one sits right
    EXPECT_GT(darkPixels(image.get(), 400, 100, 500, 150), 100);
    // Wrapped at 150 wide: lines below the first, none past the width.
    EXPECT_GT(darkPixels(image.get(), 100, 340, 250, 405), 100);
    EXPECT_EQ(darkPixels(image.get(), 252, 300, 600, 500), 0);
}

TEST_F(Drawing, BuildsEachTextLayoutOnce) {
    clips::Shape t = rect(0, 0, 300, 50, black);
    t.kind = clips::Shape::Kind::Text;
    t.text = "Cached";
    t.font = "DejaVu Sans 20";
    lib.root().elements = {shapeOn(t)};
    draw();
    const auto built = cache->layoutsBuilt();
    draw();
    draw();
    EXPECT_EQ(cache->layoutsBuilt(), built);
    EXPECT_EQ(built, 1u);
}

TEST_F(Drawing, DrawsPathsPlacedChildrenAlphaAndClipRectangles) {
    const int triangle = lib.addClip("triangle", {shapeOn(testing::pathShape("M0 0 h100 L0 100 z", black))});
    const int square = lib.addClip("square", {shapeOn(rect(0, 0, 100, 100, black))});
    clips::Element spun = childAt(square, "spun", 500, 100);
    spun.keys[0].at.rotation = 90;
    spun.keys[0].at.scaleY = 0.2;  // 100×20 turned upright: x 480…500, y 100…200
    clips::Element faint = childAt(square, "faint", 700, 0);
    faint.keys[0].at.alpha = 0.5;
    clips::Element windowed = childAt(square, "windowed", 900, 0);
    windowed.clipRect = std::array<double, 4>{900, 0, 50, 50};
    lib.root().elements = {childAt(triangle, "triangle", 0, 0), spun, faint, windowed};
    auto image = draw();
    expectPixel(image.get(), 10, 10, black);
    expectPixel(image.get(), 90, 90, white);
    expectPixel(image.get(), 490, 190, black);
    expectPixel(image.get(), 470, 150, white);
    expectPixel(image.get(), 510, 150, white);
    expectPixel(image.get(), 750, 50, {128, 128, 128, 255}, 2);
    expectPixel(image.get(), 920, 20, black);
    expectPixel(image.get(), 980, 80, white);
}

TEST_F(Drawing, SkipsHiddenClipsWithEverythingInThem) {
    const int inner = lib.addClip("inner", {shapeOn(rect(0, 0, 50, 50, red))});
    const int outer = lib.addClip("outer", {shapeOn(rect(0, 0, 100, 100, blue)), childAt(inner, "inner", 0, 0)});
    lib.root().elements = {childAt(outer, "outer", 0, 0)};
    stage = lib.start();
    stage->at("outer").hide();
    auto image = draw();
    expectPixel(image.get(), 10, 10, white);
    expectPixel(image.get(), 80, 80, white);
}

class ButtonStates : public Drawing {
protected:
    // A button whose frames are red, green and blue squares (as many as `frames`).
    void makeButton(int frames) {
        clips::Symbol b;
        b.name = "button";
        b.kind = clips::SymbolKind::Button;
        b.frameCount = frames;
        const clips::Rgba colours[] = {red, green, blue};
        for (int f = 1; f <= frames; ++f) b.elements.push_back(shapeOn(rect(0, 0, 100, 100, colours[f - 1]), f, f));
        lib.root().elements = {childAt(lib.add(b), "button", 0, 0)};
        stage = lib.start();
        id = stage->at("button").id();
    }
    clips::ClipId id = 0;
};

TEST_F(ButtonStates, ShowUpOverAndDownFrames) {
    makeButton(3);
    Interaction over, down;
    over.hovered = {id, stage->root().id()};
    down = over;
    down.pressed = over.hovered;
    expectPixel(draw().get(), 50, 50, red);
    expectPixel(draw(over).get(), 50, 50, green);
    expectPixel(draw(down).get(), 50, 50, blue);
    Interaction pressedButMovedOff;
    pressedButMovedOff.pressed = over.hovered;
    expectPixel(draw(pressedButMovedOff).get(), 50, 50, red);
}

TEST_F(ButtonStates, FallBackToTheUpFrameWhenTheSymbolHasTooFewFrames) {
    makeButton(2);
    Interaction down;
    down.hovered = {id};
    down.pressed = {id};
    expectPixel(draw(down).get(), 50, 50, red);
}

TEST_F(Drawing, DrawsArtThatOnlyAButtonsOverFramePlaces) {
    const int badge = lib.addClip("badge", {shapeOn(rect(0, 0, 20, 20, blue))});
    clips::Symbol b;
    b.name = "button";
    b.kind = clips::SymbolKind::Button;
    b.frameCount = 2;
    b.elements = {shapeOn(rect(0, 0, 100, 100, red), 1, 2), childAt(badge, "badge", 40, 40, 2, 2)};
    lib.root().elements = {childAt(lib.add(b), "button", 0, 0)};
    stage = lib.start();
    Interaction over;
    over.hovered = {stage->at("button").id()};
    expectPixel(draw().get(), 50, 50, red);
    expectPixel(draw(over).get(), 50, 50, blue);
}

TEST_F(Drawing, DrawsTextFieldsWithBackgroundAndACaretWhenFocused) {
    clips::Symbol f;
    f.name = "field";
    f.kind = clips::SymbolKind::TextField;
    f.textField.editable = true;
    f.textField.width = 300;
    f.textField.height = 40;
    f.textField.background = testing::solid({200, 200, 255, 255});
    f.textField.color = black;
    lib.root().elements = {childAt(lib.add(f), "field", 100, 100)};
    stage = lib.start();
    auto blank = draw();
    expectPixel(blank.get(), 390, 130, {200, 200, 255, 255});
    EXPECT_EQ(darkPixels(blank.get(), 100, 100, 400, 140), 0);

    Interaction focused;
    focused.focused = stage->at("field").id();
    focused.caretShown = true;
    EXPECT_GT(darkPixels(draw(focused).get(), 100, 100, 106, 140), 10);  // the caret at the start
    focused.caretShown = false;
    EXPECT_EQ(darkPixels(draw(focused).get(), 100, 100, 106, 140), 0);

    stage->at("field").setText("typed");
    EXPECT_GT(darkPixels(draw().get(), 100, 100, 200, 140), 50);
    focused.composition = "more";
    focused.caret = 5;
    EXPECT_GT(darkPixels(draw(focused).get(), 200, 100, 260, 140), 50);  // shown after the text
    EXPECT_EQ(stage->at("field").text(), "typed");
}

TEST_F(Drawing, DrawsTheSliderThumbAtItsValue) {
    clips::Symbol s;
    s.name = "slider";
    s.kind = clips::SymbolKind::Slider;
    s.slider.minimum = 0;
    s.slider.maximum = 10;
    s.slider.initial = 5;
    s.slider.thumb = red;
    s.slider.track = {180, 180, 180, 255};
    s.slider.fill = blue;
    lib.root().elements = {childAt(lib.add(s), "slider", 0, 0)};
    stage = lib.start();
    const SliderGeometry g(s.slider);
    auto image = draw();
    const int cy = static_cast<int>(g.centreY());
    expectPixel(image.get(), static_cast<int>(g.thumbX(5)), cy, red);
    expectPixel(image.get(), 8, cy, blue);                                                // the filled part
    expectPixel(image.get(), static_cast<int>(g.width()) - 8, cy, {180, 180, 180, 255});  // the rest of the track
    expectPixel(image.get(), static_cast<int>(g.thumbX(5)), 0, white);
}

TEST_F(Drawing, ReportsBadPathDataOnceAndDrawsWhatCameBefore) {
    lib.root().elements = {shapeOn(testing::pathShape("M0 0 h100 v100 h-100 Z L", black))};
    auto image = draw();
    draw();
    expectPixel(image.get(), 50, 50, black);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "symbol \"root\": path data \"M0 0 h100 v100 h-100 Z L\": expected a number at character 25");
}

TEST_F(Drawing, LoadsPngImagesFromThePackageOnceAndReportsMissingOnes) {
    const auto folder = std::filesystem::temp_directory_path() / ("render-images-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        UniqueSurface png(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4));
        cairo_t* cr = cairo_create(png.get());
        cairo_set_source_rgb(cr, 0, 1, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        ASSERT_EQ(cairo_surface_write_to_png(png.get(), (folder / "green.png").c_str()), CAIRO_STATUS_SUCCESS);
    }
    cache = std::make_unique<ArtCache>(folder, [this](const std::string& m) { reports.push_back(m); });
    clips::Shape picture = rect(0, 0, 100, 100, black);
    picture.kind = clips::Shape::Kind::Image;
    picture.image = "green.png";
    clips::Shape missing = rect(200, 0, 100, 100, black);
    missing.kind = clips::Shape::Kind::Image;
    missing.image = "missing.png";
    lib.root().elements = {shapeOn(picture), shapeOn(missing)};
    auto image = draw();
    std::filesystem::remove(folder / "green.png");  // loaded once: drawing again needs no file
    auto again = draw();
    expectPixel(again.get(), 50, 50, green);
    expectPixel(again.get(), 250, 50, white);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("missing.png"), std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST_F(Drawing, RedrawsOnlyWhenSomethingShownChanged) {
    const int square = lib.addClip("square", {shapeOn(rect(0, 0, 100, 100, black))});
    lib.root().elements = {childAt(square, "square", 0, 0)};
    stage = lib.start();
    renderer = std::make_unique<Renderer>(*stage, *cache);
    UniqueSurface target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 400));
    cairo_t* cr = cairo_create(target.get());
    Interaction now;
    EXPECT_TRUE(renderer->needsRedraw(640, 400, now));
    renderer->draw(cr, 640, 400, now);
    EXPECT_FALSE(renderer->needsRedraw(640, 400, now));
    stage->tick();  // a stopped stage changes nothing
    EXPECT_FALSE(renderer->needsRedraw(640, 400, now));
    EXPECT_TRUE(renderer->needsRedraw(641, 400, now));
    Interaction hovering = now;
    hovering.hovered = {stage->at("square").id()};
    EXPECT_TRUE(renderer->needsRedraw(640, 400, hovering));
    Interaction blinking = now;
    blinking.caretShown = true;
    EXPECT_TRUE(renderer->needsRedraw(640, 400, blinking));
    stage->at("square").hide();
    EXPECT_TRUE(renderer->needsRedraw(640, 400, now));
    renderer->draw(cr, 640, 400, now);
    EXPECT_FALSE(renderer->needsRedraw(640, 400, now));
    // An offscreen picture is not what the window shows.
    stage->at("square").show();
    renderer->renderImage(100, 100, now);
    EXPECT_TRUE(renderer->needsRedraw(640, 400, now));
    cairo_destroy(cr);
}

// Settled leaf clips are pasted from kept pictures; what shows must be what
// drawing them afresh shows, and must follow every change at once.
TEST_F(Drawing, KeptPicturesLookLikeFreshDrawingAndFollowChanges) {
    clips::Shape panel = rect(0, 0, 200, 100, {90, 160, 220, 255});
    panel.kind = clips::Shape::Kind::RoundRect;
    panel.radius = 12;
    panel.stroke = testing::solid(black);
    panel.strokeWidth = 3;
    clips::Shape label = rect(10, 10, 180, 40, black);
    label.kind = clips::Shape::Kind::Text;
    label.text = "Kept";
    label.font = "DejaVu Sans 24";
    const int card =
        lib.addClip("card", {shapeOn(panel, 1, 2), shapeOn(label, 1, 2), shapeOn(rect(150, 50, 40, 40, red), 2, 2)}, 2);
    clips::Symbol b;
    b.name = "button";
    b.kind = clips::SymbolKind::Button;
    b.frameCount = 2;
    b.elements = {shapeOn(rect(0, 0, 100, 100, red), 1, 1), shapeOn(rect(0, 0, 100, 100, green), 2, 2)};
    const int button = lib.add(b);
    clips::Element tilted = childAt(card, "tilted", 400.3, 300.7);
    tilted.keys[0].at.rotation = 12;
    lib.root().elements = {childAt(card, "card", 20, 20), tilted, childAt(card, "tinted", 700, 50),
                           childAt(button, "button", 1000, 500)};
    stage = lib.start();
    clips::ColorTransform tint;
    tint.greenMultiplier = 0.3;
    stage->at("tinted").setColorTransform(tint);
    renderer = std::make_unique<Renderer>(*stage, *cache);
    UniqueSurface target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 960, 600));
    cairo_t* cr = cairo_create(target.get());
    auto show = [&](const Interaction& now) {
        for (int i = 0; i < 3; ++i) renderer->draw(cr, 960, 600, now);
        cairo_surface_flush(target.get());
    };
    auto largestDifference = [&](const Interaction& now) {
        auto fresh = renderer->renderImage(960, 600, now);
        int worst = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 960; ++x) {
                const Pixel a = pixelAt(target.get(), x, y), b = pixelAt(fresh.get(), x, y);
                worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            }
        return worst;
    };
    show({});
    EXPECT_EQ(renderer->layers().layerCount(), 4u);
    EXPECT_LE(largestDifference({}), 2);

    stage->at("card").gotoAndStop(2);  // the red corner appears
    show({});
    expectPixel(target.get(), (20 + 170) * 960 / 1280, (20 + 70) * 600 / 800, red);
    Interaction over;
    over.hovered = {stage->at("button").id()};
    show(over);
    expectPixel(target.get(), 1050 * 960 / 1280, 550 * 600 / 800, green);
    EXPECT_LE(largestDifference(over), 2);

    stage->at("tinted").hide();
    show(over);
    EXPECT_EQ(renderer->layers().layerCount(), 3u);
    cairo_destroy(cr);
}

// A picture starts a pixel or two before its ink, wherever the clip lands.
// Text in it must fall on the same pixels as text drawn straight onto the
// window: at every step of the design grid that the window's scale makes
// fractional, scaled, and with the design area letterboxed into a larger
// window, as the main loop draws it.
TEST_F(Drawing, KeptPicturesOfTextLandOnTheSamePixelsWhereverPlaced) {
    clips::Shape words = rect(98, 23, 148, 26, {240, 240, 250, 255});
    words.kind = clips::Shape::Kind::Text;
    words.text = "Grammar";
    words.font = "DejaVu Sans Bold 22px";
    clips::Shape small = words;
    small.y = 54;
    small.text = "Six narrated lessons";
    small.font = "DejaVu Sans 14px";
    clips::Element swollen = shapeOn(small);
    swollen.keys = {clips::Keyframe{1, {}, false}};
    swollen.keys[0].at.x = -5.12;
    swollen.keys[0].at.y = -2.32;
    swollen.keys[0].at.scaleX = swollen.keys[0].at.scaleY = 1.04;
    const int label = lib.addClip("label", {shapeOn(rect(0, 0, 260, 80, {30, 50, 90, 255})), shapeOn(words), swollen});
    std::vector<clips::Element> placed;
    for (int i = 0; i < 18; ++i)
        placed.push_back(
            childAt(label, "label" + std::to_string(i), i < 9 ? 1000 + i : 400 + 7 * i, 20 + 85 * (i % 9)));
    lib.root().elements = placed;
    stage = lib.start();
    renderer = std::make_unique<Renderer>(*stage, *cache);
    Renderer direct(*stage, *cache);
    direct.keepLayerPictures(false);
    struct Window {
        int width, height, left, top;  // the design area's size and place in the window
    };
    for (const Window& w :
         {Window{960, 600, 0, 0}, Window{1366, 768, 0, 0}, Window{1024, 600, 0, 0}, Window{1000, 600, 37, 11}}) {
        auto show = [&](Renderer& r) {
            UniqueSurface window(
                cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w.width + 2 * w.left, w.height + 2 * w.top));
            for (int i = 0; i < 3; ++i) {
                cairo_t* cr = cairo_create(window.get());
                cairo_translate(cr, w.left, w.top);
                cairo_rectangle(cr, 0, 0, w.width, w.height);
                cairo_clip(cr);
                r.draw(cr, w.width, w.height, {});
                cairo_destroy(cr);
            }
            cairo_surface_flush(window.get());
            return window;
        };
        const UniqueSurface kept = show(*renderer), fresh = show(direct);
        ASSERT_EQ(renderer->layers().layerCount(), 18u);
        int worst = 0, worstY = 0;
        for (int y = 0; y < cairo_image_surface_get_height(kept.get()); ++y)
            for (int x = 0; x < cairo_image_surface_get_width(kept.get()); ++x) {
                const Pixel a = pixelAt(kept.get(), x, y), b = pixelAt(fresh.get(), x, y);
                const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                if (d > worst) worst = d, worstY = y;
            }
        EXPECT_LE(worst, 2) << w.width << "x" << w.height << " at " << w.left << "," << w.top << ": worst on row "
                            << worstY;
    }
}

// Two renderers of one stage at 960×600 (the design grid on quarter
// pixels): `partial` draws only what changed onto `shown`, `whole` draws
// whole frames onto `fresh`. Kept pictures are off on both, as a kept
// picture may differ from drawing afresh by a unit at an edge.
struct PartialBesideWhole {
    static constexpr int width = 960, height = 600;
    ArtCache partialArt, wholeArt;
    Renderer partial, whole;
    UniqueSurface shown{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)};
    UniqueSurface fresh{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)};
    cairo_t* onShown = cairo_create(shown.get());
    cairo_t* onFresh = cairo_create(fresh.get());

    // The first frame, drawn whole by `partial`.
    explicit PartialBesideWhole(const clips::Stage& stage) : partial(stage, partialArt), whole(stage, wholeArt) {
        partial.keepLayerPictures(false);
        whole.keepLayerPictures(false);
        partial.draw(onShown, width, height, {});
    }
    ~PartialBesideWhole() {
        cairo_destroy(onShown);
        cairo_destroy(onFresh);
    }
    PartialBesideWhole(const PartialBesideWhole&) = delete;
    PartialBesideWhole& operator=(const PartialBesideWhole&) = delete;

    const cairo_region_t* drawChanges() { return partial.drawChanges(onShown, width, height, {}); }
    void drawWhole() { whole.draw(onFresh, width, height, {}); }
    // Pixels whose colour differs between the two targets.
    int pixelsDiffering() {
        cairo_surface_flush(shown.get());
        cairo_surface_flush(fresh.get());
        int differ = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Pixel p = pixelAt(shown.get(), x, y), q = pixelAt(fresh.get(), x, y);
                if (p.r != q.r || p.g != q.g || p.b != q.b) ++differ;
            }
        return differ;
    }
};

// A glow drifts every frame over a sky and under a card. Where the card is
// solid, opaque and drawn after the glow, the glow's moves show nowhere: the
// damage leaves the card's inside out, and the frame drawn in part is still
// the frame drawn whole, pixel for pixel. A card that lets the glow
// through, or lies under it, or is turned, leaves the damage whole.
struct Occluding {
    const char* name;
    clips::Rgba colour;
    double alpha, rotation;
    bool cardFirst;
    bool insideDamaged;
};

class DamageUnderOpaqueShapes : public ::testing::TestWithParam<Occluding> {};

// A translucent radial glow `size` across, of `colour` at its middle and
// clear at its rim, that drifts over 20 frames from a quarter-pixel place
// to (toX, toY), so that every frame damages what lies under it.
clips::Element driftingGlow(double toX, double toY, double size = 600, clips::Rgba colour = {255, 200, 120, 200}) {
    clips::Shape glow = rect(0, 0, size, size, red);
    glow.kind = clips::Shape::Kind::Ellipse;
    glow.fill.kind = clips::Paint::Kind::Radial;
    glow.fill.x0 = glow.fill.y0 = glow.fill.x1 = size / 2;
    clips::Rgba clear = colour;
    clear.a = 0;
    glow.fill.stops = {{0, colour}, {1, clear}};
    clips::Element drifting = shapeOn(glow, 1, 20);
    drifting.keys = {{1, {}, true}, {20, {}, false}};
    drifting.keys[0].at.x = 100.3;
    drifting.keys[0].at.y = 50.1;
    drifting.keys[1].at.x = toX;
    drifting.keys[1].at.y = toY;
    return drifting;
}

TEST_P(DamageUnderOpaqueShapes, LeavesOutWhatTheCardHidesAndStillEqualsTheWholeFrame) {
    const Occluding& c = GetParam();
    testing::TestLibrary lib;
    const int glowClip = lib.addClip("glow", {driftingGlow(400.7, 120.4)}, 20);
    lib.library->symbols[glowClip].startsStopped = false;
    clips::Shape panel = rect(0, 0, 500, 400, c.colour);
    panel.kind = clips::Shape::Kind::RoundRect;
    panel.radius = 40;
    const int cardClip = lib.addClip("card", {shapeOn(panel)});
    clips::Element card = childAt(cardClip, "card", 300.5, 180.25);
    card.keys[0].at.alpha = c.alpha;
    card.keys[0].at.rotation = c.rotation;
    const clips::Element under = childAt(glowClip, "glow", 0, 0);
    // Behind it all a sky that darkens downwards: cut anywhere, each of its
    // rows must still come out as drawn whole.
    clips::Shape sky = rect(0, 0, 1280, 800, red);
    sky.fill.kind = clips::Paint::Kind::Linear;
    sky.fill.y1 = 800;
    sky.fill.stops = {{0, {221, 231, 240, 255}}, {1, {60, 80, 120, 255}}};
    lib.root().elements = c.cardFirst ? std::vector{shapeOn(sky), card, under} : std::vector{shapeOn(sky), under, card};
    auto stage = lib.start();

    PartialBesideWhole frames(*stage);
    for (int tick = 1; tick <= 8; ++tick) {
        stage->tick();
        const cairo_region_t* drawn = frames.drawChanges();
        ASSERT_FALSE(cairo_region_is_empty(drawn)) << c.name << ", tick " << tick;
        // The card's middle, in target pixels, well inside it.
        EXPECT_EQ(cairo_region_contains_point(drawn, 412, 285), c.insideDamaged) << c.name << ", tick " << tick;
        frames.drawWhole();
        EXPECT_EQ(frames.pixelsDiffering(), 0) << c.name << ", tick " << tick;
    }
}

INSTANTIATE_TEST_SUITE_P(Cards, DamageUnderOpaqueShapes,
                         ::testing::Values(Occluding{"opaque", {40, 60, 110, 255}, 1, 0, false, false},
                                           Occluding{"translucentColour", {40, 60, 110, 254}, 1, 0, false, true},
                                           Occluding{"placedWithAlpha", {40, 60, 110, 255}, 0.99, 0, false, true},
                                           Occluding{"turned", {40, 60, 110, 255}, 1, 0.5, false, true},
                                           Occluding{"underTheGlow", {40, 60, 110, 255}, 1, 0, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A frame's survey takes over the last frame's for subtrees whose clips did
// not change: each kind of change deep inside a standing panel must still
// be drawn, while a sibling that stands is taken over, and the frame drawn
// in part must equal a whole frame.
struct DeepChange {
    const char* name;
    std::function<void(clips::Stage&)> change;
};

class ChangesDeepInAStandingPanel : public ::testing::TestWithParam<DeepChange> {};

TEST_P(ChangesDeepInAStandingPanel, AreDrawnAndTheFrameEqualsTheWholeFrame) {
    testing::TestLibrary lib;
    const int leaf = lib.addClip("leaf", {shapeOn(rect(0, 0, 60, 40, red), 1, 1), shapeOn(rect(0, 0, 60, 40, green), 2, 2)}, 2);
    const int tinted = lib.addClip("tinted", {shapeOn(rect(0, 0, 60, 40, blue))});
    const int late = lib.addClip("late", {shapeOn(rect(0, 0, 30, 30, black))});
    clips::Symbol field;
    field.name = "label";
    field.kind = clips::SymbolKind::TextField;
    field.textField.width = 160;
    field.textField.height = 36;
    field.textField.color = black;
    field.textField.initialText = "one";
    const int label = lib.add(field);
    clips::Symbol slider;
    slider.name = "slider";
    slider.kind = clips::SymbolKind::Slider;
    slider.slider.initial = 0.8;
    const int track = lib.add(slider);
    const int row = lib.addClip("row",
                                {childAt(leaf, "leaf", 0, 0, 1, 2), childAt(tinted, "tinted", 80, 0, 1, 2),
                                 childAt(label, "label", 160, 0, 1, 2), childAt(track, "slider", 0, 60, 1, 2),
                                 childAt(late, "late", 240, 60, 2, 2)},
                                2);
    const int other = lib.addClip("other", {shapeOn(rect(0, 0, 200, 50, {200, 120, 40, 255}))});
    const int panel = lib.addClip("panel", {shapeOn(rect(0, 0, 460, 300, {230, 230, 230, 255})),
                                            childAt(row, "row", 20, 20), childAt(other, "other", 20, 200)});
    lib.root().elements = {childAt(panel, "panel", 100.25, 100.5)};
    auto stage = lib.start();

    PartialBesideWhole frames(*stage);
    stage->tick();
    frames.drawChanges();  // the panel stands: nothing to draw
    GetParam().change(*stage);
    const cairo_region_t* drawn = frames.drawChanges();
    EXPECT_FALSE(cairo_region_is_empty(drawn));
    // The sibling below the row stands and is not drawn again.
    EXPECT_FALSE(cairo_region_contains_point(drawn, 200, 242));
    frames.drawWhole();
    EXPECT_EQ(frames.pixelsDiffering(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Survey, ChangesDeepInAStandingPanel,
    ::testing::Values(
        DeepChange{"frame", [](clips::Stage& s) { s.at("panel.row.leaf").gotoAndStop(2); }},
        DeepChange{"hidden", [](clips::Stage& s) { s.at("panel.row.tinted").hide(); }},
        DeepChange{"colour",
                   [](clips::Stage& s) {
                       clips::ColorTransform t;
                       t.blueMultiplier = 0;
                       t.redOffset = 200;
                       s.at("panel.row.tinted").setColorTransform(t);
                   }},
        DeepChange{"text", [](clips::Stage& s) { s.at("panel.row.label").setText("two"); }},
        DeepChange{"slider", [](clips::Stage& s) { s.setSliderValue(s.at("panel.row.slider").id(), 0.1); }},
        DeepChange{"childComes", [](clips::Stage& s) { s.at("panel.row").gotoAndStop(2); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Shapes of plain colour (a translucent shadow, a stroked card, discs, a
// ring with no fill, a path, a turned box) are drawn by blending their
// colour through coverage that Cairo's rasteriser worked out once. Drawn
// so, they stay within a unit of Cairo drawing them itself; a frame drawn
// in part while a glow drifts beneath them equals the whole frame pixel for
// pixel; and a budget too small to keep any coverage gives the same pixels.
struct PlainShapes {
    testing::TestLibrary lib;
    clips::Placement2D board, tag;
    std::vector<clips::Shape> boardShapes, tagShapes;

    static clips::Shape outlined(clips::Shape s, clips::Rgba colour, double width) {
        s.stroke = testing::solid(colour);
        s.strokeWidth = width;
        return s;
    }
    static clips::Shape rounded(clips::Shape s, double radius) {
        s.kind = clips::Shape::Kind::RoundRect;
        s.radius = radius;
        return s;
    }
    static clips::Shape ellipse(clips::Shape s) {
        s.kind = clips::Shape::Kind::Ellipse;
        return s;
    }

    PlainShapes() {
        clips::Shape ring = outlined(ellipse(rect(150, 150, 120, 100, red)), {30, 120, 60, 255}, 5);
        ring.fill.kind = clips::Paint::Kind::None;
        boardShapes = {rounded(rect(8, 10, 400, 300, {20, 30, 60, 60}), 30),
                       outlined(rounded(rect(0, 0, 400, 300, {250, 246, 238, 255}), 30), {40, 60, 110, 255}, 3),
                       outlined(ellipse(rect(40.3, 40.7, 90, 60, {200, 80, 60, 255})), {0, 0, 0, 128}, 1.5),
                       ring,
                       testing::pathShape("M200 50 L360 120 L230 260 Z", {90, 40, 160, 230})};
        tagShapes = {outlined(rect(0, 0, 160, 60, {60, 90, 200, 255}), {255, 255, 255, 200}, 2)};
        board.x = 300.5;
        board.y = 180.25;
        tag.x = 700.3;
        tag.y = 420.6;
        tag.rotation = 12;
    }
    // The board and the tag as elements of the root.
    std::vector<clips::Element> elements() {
        std::vector<clips::Element> onBoard, onTag;
        for (const clips::Shape& s : boardShapes) onBoard.push_back(shapeOn(s));
        for (const clips::Shape& s : tagShapes) onTag.push_back(shapeOn(s));
        clips::Element b = childAt(lib.addClip("board", onBoard), "board", board.x, board.y);
        clips::Element t = childAt(lib.addClip("tag", onTag), "tag", tag.x, tag.y);
        t.keys[0].at = tag;
        return {b, t};
    }
    // The same shapes drawn by Cairo itself on white, at `scale`.
    UniqueSurface drawnByCairo(int width, int height, double scale) const {
        UniqueSurface out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        cairo_t* cr = cairo_create(out.get());
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_tolerance(cr, 0.25);
        cairo_scale(cr, scale, scale);
        ArtCache art;
        auto draw = [&](const clips::Placement2D& at, const std::vector<clips::Shape>& shapes, const char* owner) {
            cairo_save(cr);
            cairo_matrix_t m;
            placementMatrix(at, m);
            cairo_transform(cr, &m);
            for (const clips::Shape& s : shapes) {
                cairo_new_path(cr);
                appendShapePath(cr, s, s.kind == clips::Shape::Kind::Path ? &art.path(s, owner) : nullptr);
                if (s.fill.kind == clips::Paint::Kind::Solid) {
                    setSourceColor(cr, s.fill.color);
                    cairo_fill_preserve(cr);
                }
                if (s.strokeWidth > 0) {
                    setSourceColor(cr, s.stroke.color);
                    cairo_set_line_width(cr, s.strokeWidth);
                    cairo_stroke_preserve(cr);
                }
            }
            cairo_restore(cr);
        };
        draw(board, boardShapes, "board");
        draw(tag, tagShapes, "tag");
        cairo_destroy(cr);
        cairo_surface_flush(out.get());
        return out;
    }
};

int worstDifference(cairo_surface_t* a, cairo_surface_t* b) {
    int worst = 0;
    for (int y = 0; y < cairo_image_surface_get_height(a); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(a); ++x) {
            const Pixel p = pixelAt(a, x, y), q = pixelAt(b, x, y);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return worst;
}

struct CoverageBudget {
    const char* name;
    std::size_t bytes;
};

class ShapesFromCoverage : public ::testing::TestWithParam<CoverageBudget> {};

TEST_P(ShapesFromCoverage, StayWithinAUnitOfCairoAndEqualTheWholeFrameWhenDrawnInPart) {
    constexpr int width = 960, height = 600;  // the design grid on quarter pixels
    {
        PlainShapes plain;
        plain.lib.root().elements = plain.elements();
        auto stage = plain.lib.start();
        ArtCache art;
        art.coverage().setByteBudget(GetParam().bytes);
        Renderer renderer(*stage, art);
        const UniqueSurface ours = renderer.renderImage(width, height, {});
        EXPECT_LE(worstDifference(ours.get(), plain.drawnByCairo(width, height, 0.75).get()), 1);
        EXPECT_GT(art.coverage().made(), 0u) << "the shapes were drawn from their coverage";
    }

    PlainShapes plain;
    const int glowClip = plain.lib.addClip("glow", {driftingGlow(500.7, 220.4)}, 20);
    plain.lib.library->symbols[glowClip].startsStopped = false;
    std::vector<clips::Element> elements{childAt(glowClip, "glow", 0, 0)};
    for (const clips::Element& e : plain.elements()) elements.push_back(e);
    plain.lib.root().elements = elements;
    auto stage = plain.lib.start();
    ArtCache partialArt, wholeArt, roomyArt;
    partialArt.coverage().setByteBudget(GetParam().bytes);
    wholeArt.coverage().setByteBudget(GetParam().bytes);
    Renderer partial(*stage, partialArt), whole(*stage, wholeArt), roomy(*stage, roomyArt);
    for (Renderer* r : {&partial, &whole, &roomy}) r->keepLayerPictures(false);
    UniqueSurface shown(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    UniqueSurface fresh(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* onShown = cairo_create(shown.get());
    cairo_t* onFresh = cairo_create(fresh.get());
    partial.draw(onShown, width, height, {});
    for (int tick = 1; tick <= 10; ++tick) {
        stage->tick();
        const cairo_region_t* drawn = partial.drawChanges(onShown, width, height, {});
        ASSERT_FALSE(cairo_region_is_empty(drawn)) << "tick " << tick;
        whole.draw(onFresh, width, height, {});
        cairo_surface_flush(shown.get());
        cairo_surface_flush(fresh.get());
        EXPECT_EQ(worstDifference(shown.get(), fresh.get()), 0) << GetParam().name << ", tick " << tick;
        const UniqueSurface withRoom = roomy.renderImage(width, height, {});
        EXPECT_EQ(worstDifference(withRoom.get(), fresh.get()), 0) << GetParam().name << ", tick " << tick;
    }
    cairo_destroy(onShown);
    cairo_destroy(onFresh);
    if (GetParam().bytes == 0) {
        EXPECT_EQ(partialArt.coverage().count(), 0u) << "nothing kept, all the same";
    }
}

INSTANTIATE_TEST_SUITE_P(Budgets, ShapesFromCoverage,
                         ::testing::Values(CoverageBudget{"roomy", CoverageCache::defaultBudget},
                                           CoverageBudget{"aFewShapes", 20000}, CoverageBudget{"none", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A clip whose timeline only moves some of its own shapes from frame to
// frame (a sky with a glow drifting over it, the way the grammar backdrop
// is made): the damage is where the moved shapes were and are, not the
// clip's whole box, and for the glow's disc not its box's corners. On frame 3 two thin bars come in, their edges between
// device pixels, the second's damage starting on a row of the first: the
// first, cut there, must still come out as drawn whole (Cairo's coverage of
// a box's part-covered rows differed by 4 once it was cut so).
TEST(ShapeDamage, AClipThatMovesOneOfItsShapesDamagesOnlyWhereThatShapeWasAndIs) {
    testing::TestLibrary lib;
    clips::Shape sky = rect(0, 0, 1280, 800, red);
    sky.fill.kind = clips::Paint::Kind::Linear;
    sky.fill.y1 = 800;
    sky.fill.stops = {{0, {221, 231, 240, 255}}, {1, {60, 80, 120, 255}}};
    const clips::Element drifting = driftingGlow(300.7, 120.4, 200, {255, 250, 240, 150});
    const int backdrop = lib.addClip("backdrop",
                                     {shapeOn(sky, 1, 20), drifting, shapeOn(rect(600.2, 500.3, 180, 3.3, blue), 3, 20),
                                      shapeOn(rect(640.6, 505.6, 300, 2.6, {200, 120, 40, 255}), 3, 20)},
                                     20);
    lib.library->symbols[backdrop].startsStopped = false;
    lib.root().elements = {childAt(backdrop, "backdrop", 0, 0)};
    auto stage = lib.start();

    PartialBesideWhole frames(*stage);
    const clips::Clip& loop = *stage->rootClip()->children()[0];
    for (int tick = 1; tick <= 6; ++tick) {
        // The glow's top left corner before the tick, in target pixels: its
        // box's, outside its disc.
        const double along = (loop.frame() - 1) / 19.0;
        const int cornerX = int(0.75 * (100.3 + 200.4 * along)) + 3, cornerY = int(0.75 * (50.1 + 70.3 * along)) + 3;
        stage->tick();
        const cairo_region_t* drawn = frames.drawChanges();
        ASSERT_FALSE(cairo_region_is_empty(drawn)) << "tick " << tick;
        EXPECT_TRUE(cairo_region_contains_point(drawn, cornerX + 75, cornerY + 75)) << "the glow, tick " << tick;
        EXPECT_FALSE(cairo_region_contains_point(drawn, cornerX, cornerY)) << "the glow's corner, tick " << tick;
        // The sky far from the glow and the bars, in target pixels.
        EXPECT_FALSE(cairo_region_contains_point(drawn, 40, 560)) << "tick " << tick;
        EXPECT_FALSE(cairo_region_contains_point(drawn, 900, 40)) << "tick " << tick;
        EXPECT_EQ(cairo_region_contains_point(drawn, 500, 377), loop.frame() == 3)
            << "the first bar, where it comes in; tick " << tick;
        frames.drawWhole();
        EXPECT_EQ(worstDifference(frames.shown.get(), frames.fresh.get()), 0) << "tick " << tick;
    }
}

// A glow drifts under an opaque card with an outline three pixels wide.
// Where the outline is opaque it hides the glow out to its outer edge, past
// the fill's own edge: the damage leaves that band out (a translucent
// outline lets the glow through there). Each frame drawn in part still
// equals the whole frame.
TEST(ShapeDamage, AnOpaqueOutlineHidesWhatLiesUnderItsWholeBand) {
    for (const std::uint8_t outlineAlpha : {std::uint8_t(255), std::uint8_t(200)}) {
        testing::TestLibrary lib;
        const int glowClip = lib.addClip("glow", {driftingGlow(400.7, 120.4)}, 20);
        lib.library->symbols[glowClip].startsStopped = false;
        clips::Shape panel = rect(0, 0, 500, 400, {250, 246, 238, 255});
        panel.kind = clips::Shape::Kind::RoundRect;
        panel.radius = 40;
        panel.stroke = testing::solid({40, 60, 110, outlineAlpha});
        panel.strokeWidth = 4;
        const int cardClip = lib.addClip("card", {shapeOn(panel)});
        lib.root().elements = {shapeOn(rect(0, 0, 1280, 800, {221, 231, 240, 255})), childAt(glowClip, "glow", 0, 0),
                               childAt(cardClip, "card", 300.5, 180.25)};
        auto stage = lib.start();

        PartialBesideWhole frames(*stage);  // the outline 3 pixels wide, its outer edge at x = 223.875
        for (int tick = 1; tick <= 4; ++tick) {
            stage->tick();
            const cairo_region_t* drawn = frames.drawChanges();
            // Inside the outline's band, outside the fill's edge (x = 225.375).
            EXPECT_EQ(cairo_region_contains_point(drawn, 225, 285), outlineAlpha != 255)
                << "outline alpha " << int(outlineAlpha) << ", tick " << tick;
            EXPECT_TRUE(cairo_region_contains_point(drawn, 221, 285)) << "outside the outline, tick " << tick;
            frames.drawWhole();
            EXPECT_EQ(worstDifference(frames.shown.get(), frames.fresh.get()), 0)
                << "outline alpha " << int(outlineAlpha) << ", tick " << tick;
        }
    }
}

// A clip wholly under an opaque shape drawn after it is left out of the
// frame, and its kept picture goes; the frame is what drawing everything
// gives. A clip that shows past the card's edge is still drawn.
TEST_F(Drawing, LeavesOutClipsHiddenUnderOpaqueShapesAbove) {
    const int square = lib.addClip("square", {shapeOn(rect(0, 0, 100, 100, red))});
    const int card = lib.addClip("card", {shapeOn(rect(0, 0, 400, 300, blue))});
    lib.root().elements = {childAt(square, "hidden", 150, 150), childAt(square, "peeping", 450, 150),
                           childAt(card, "card", 100, 100)};
    stage = lib.start();
    renderer = std::make_unique<Renderer>(*stage, *cache);
    UniqueSurface target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 400));
    cairo_t* cr = cairo_create(target.get());
    for (int i = 0; i < 3; ++i) renderer->draw(cr, 640, 400, {});
    cairo_destroy(cr);
    EXPECT_EQ(renderer->layers().layerCount(), 2u) << "the card's picture and the peeping square's";
    UniqueSurface fresh = renderer->renderImage(640, 400, {});
    cairo_surface_flush(target.get());
    for (int y = 0; y < 400; y += 7)
        for (int x = 0; x < 640; x += 7) {
            const Pixel p = pixelAt(target.get(), x, y), q = pixelAt(fresh.get(), x, y);
            ASSERT_TRUE(p.r == q.r && p.g == q.g && p.b == q.b) << x << "," << y;
        }
    expectPixel(target.get(), 100, 100, blue);  // over the hidden square
    expectPixel(target.get(), 260, 100, red);   // the peeping square past the card's edge
    expectPixel(target.get(), 240, 100, blue);
}

TEST_F(Drawing, WritesScreenshotsAtTheDesignSize) {
    lib.root().elements = {shapeOn(rect(0, 0, 10, 10, red))};
    stage = lib.start();
    renderer = std::make_unique<Renderer>(*stage, *cache);
    const auto file = std::filesystem::temp_directory_path() / ("render-shot-" + std::to_string(::getpid()) + ".png");
    renderer->writePng(file, {});
    UniqueSurface back(cairo_image_surface_create_from_png(file.c_str()));
    ASSERT_EQ(cairo_surface_status(back.get()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(back.get()), 1280);
    EXPECT_EQ(cairo_image_surface_get_height(back.get()), 800);
    expectPixel(back.get(), 5, 5, red);
    std::filesystem::remove(file);

    try {
        renderer->writePng("/nonexistent-folder/shot.png", {});
        FAIL() << "no error";
    } catch (const RenderError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/shot.png"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace render
