// The real course on a window-sized target, drawn as the main loop draws it:
// a frame only when the renderer says something shown changed, kept
// pictures pasted where they still fit. Every frame shown must be what
// drawing it afresh gives, the moment it is shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/ScriptDriver.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "content/Package.h"
#include "platform/render/StageView.h"
#include "tests/render/CoursePackage.h"
#include "tests/render/Fixture.h"

namespace render {
namespace {

namespace N = content::names;
using testing::Pixel;
using testing::pixelAt;

std::shared_ptr<const clips::Library> package() { return testing::coursePackage(); }

// 960 × 600 puts the design grid on quarter pixels, where a picture drawn
// off the screen's own pixel grid shows its text a pixel off.
class RenderedCourse : public ::testing::Test {
protected:
    static constexpr int width = 960, height = 600;

    RenderedCourse() : driver_(package(), out_), view_(driver_.course().stage(), COURSE_TEST_PACKAGE) {
        driver_.start();
        view_.resize(width, height);
    }

    void run(const std::string& script) {
        std::istringstream in(script);
        driver_.execute(app::parseScript(in));
    }
    clips::ClipHandle at(std::string_view path) { return driver_.course().stage().at(path); }

    // One turn of the main loop: ticks, then a frame if one is due.
    void tickAndShow(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) {
            run("tick");
            view_.afterTick();
            view_.advanceClock(1.0 / 30);
        }
        show();
    }
    void show() {
        if (!view_.needsRedraw()) return;
        cairo_t* cr = cairo_create(target_.get());
        view_.draw(cr);
        cairo_destroy(cr);
        cairo_surface_flush(target_.get());
    }
    // The largest channel difference between the frame shown and the same
    // frame drawn afresh.
    int staleness() {
        UniqueSurface fresh = view_.renderer().renderImage(width, height, view_.interaction());
        return largestDifference(target_.get(), fresh.get());
    }
    UniqueSurface copyOfShown() {
        UniqueSurface copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        cairo_t* cr = cairo_create(copy.get());
        cairo_set_source_surface(cr, target_.get(), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        return copy;
    }
    int pixelsChangedSince(cairo_surface_t* before) {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Pixel a = pixelAt(before, x, y), b = pixelAt(target_.get(), x, y);
                if (a.r != b.r || a.g != b.g || a.b != b.b) ++n;
            }
        return n;
    }
    static int largestDifference(cairo_surface_t* a, cairo_surface_t* b) {
        int worst = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Pixel p = pixelAt(a, x, y), q = pixelAt(b, x, y);
                worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            }
        return worst;
    }
    // A point of the design area where hit testing finds the clip at `path`
    // or something inside it.
    std::optional<Point> pointOver(std::string_view path) {
        const clips::Clip* wanted = at(path).get();
        for (double y = 4; y < 800 && wanted; y += 8)
            for (double x = 4; x < 1280; x += 8)
                for (const clips::Clip* c = view_.hits().clipAt({x, y}); c; c = c->parent())
                    if (c == wanted) return Point{x, y};
        return std::nullopt;
    }

    std::ostringstream out_;
    app::ScriptDriver driver_;
    StageView view_;
    UniqueSurface target_{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)};
};

constexpr int introTicks = 202;

TEST_F(RenderedCourse, TheMainScreenSettlesLookingAsDrawnAfresh) {
    for (int t = 0; t < introTicks; t += 10) {
        tickAndShow(10);
        ASSERT_LE(staleness(), 2) << "after " << t + 10 << " ticks";
    }
    tickAndShow();
    tickAndShow();  // pictures of everything settled are made and pasted by now
    EXPECT_GT(view_.renderer().layers().layerCount(), 10u);
    EXPECT_LE(staleness(), 2);
}

// Stepping the strip changes only a stopped clip's frame: the page must show
// in the very next frame, and its kept picture later must match it.
TEST_F(RenderedCourse, TheStripShowsEachNewPageAtOnce) {
    run("tick " + std::to_string(introTicks));
    tickAndShow();
    tickAndShow();
    for (const char* step : {"click nextb", "click nextb", "click nextb", "click prevb"}) {
        const int page = at(N::sentenceStrip).frame();
        UniqueSurface before = copyOfShown();
        run(step);
        ASSERT_NE(at(N::sentenceStrip).frame(), page) << step;
        ASSERT_TRUE(view_.needsRedraw()) << step;
        show();
        EXPECT_GT(pixelsChangedSince(before.get()), 100) << step << " onto page " << at(N::sentenceStrip).frame();
        EXPECT_LE(staleness(), 2) << step;
        tickAndShow(3);
        EXPECT_LE(staleness(), 2) << step << ", settled";
    }
}

// A screen left as it is, drawing nothing, lets its scratch, pictures and
// gradient images go after a while; the next page still shows at once and
// whole.
TEST_F(RenderedCourse, AStandingScreenLetsItsScratchAndPicturesGoAndStillShowsTheNextPage) {
    run("tick " + std::to_string(introTicks));
    tickAndShow(3);
    run("click nextb");
    tickAndShow(3);
    run("click nextb");
    cairo_t* cr = cairo_create(target_.get());
    EXPECT_FALSE(cairo_region_is_empty(view_.renderer().drawChanges(cr, width, height, view_.interaction())));
    cairo_destroy(cr);
    EXPECT_GT(view_.renderer().layers().scratchBytes(), 0u) << "the page was drawn in part";
    EXPECT_GT(view_.renderer().layers().bytes(), 0u) << "settled clips have pictures";
    // Nothing asks for a frame: the main loop only ticks.
    for (int i = 0; i < StageView::ticksPerStandingFrame * (LayerCache::scratchKeptWhileStanding + 1); ++i) {
        run("tick");
        view_.afterTick();
    }
    EXPECT_EQ(view_.renderer().layers().scratchBytes(), 0u);
    EXPECT_EQ(view_.renderer().layers().bytes(), 0u);
    UniqueSurface before = copyOfShown();
    run("click nextb");
    show();
    EXPECT_GT(pixelsChangedSince(before.get()), 100);
    EXPECT_LE(staleness(), 2);
}

// The recoloured strip is drawn in a group of its own: its picture must
// still land on the screen's pixels.
TEST_F(RenderedCourse, ARecolouredStripFollowsItsPages) {
    run("tick " + std::to_string(introTicks) + "\nclick color\nclick orangecolor");
    tickAndShow(3);
    EXPECT_LE(staleness(), 2);
    UniqueSurface before = copyOfShown();
    run("click nextb");
    show();
    EXPECT_GT(pixelsChangedSince(before.get()), 100);
    EXPECT_LE(staleness(), 2);
    tickAndShow(3);
    EXPECT_LE(staleness(), 2);
}

// The grammar door swells while the pointer is over it and shrinks back
// once it leaves: every frame of the way, and the rest at each end.
TEST_F(RenderedCourse, AHoverAnimationIsShownFrameByFrame) {
    run("tick " + std::to_string(introTicks));
    tickAndShow(2);
    const auto over = pointOver(N::grammarDoor);
    ASSERT_TRUE(over.has_value());
    view_.pointerMove(over->x * width / 1280, over->y * height / 800);
    int furthest = 1;
    for (int i = 0; i < 10; ++i) {
        UniqueSurface before = copyOfShown();
        const int frame = at(N::grammarDoor).frame();
        tickAndShow();
        if (at(N::grammarDoor).frame() != frame) {
            EXPECT_GT(pixelsChangedSince(before.get()), 0) << "door frame " << at(N::grammarDoor).frame();
        }
        furthest = std::max(furthest, at(N::grammarDoor).frame());
        ASSERT_LE(staleness(), 2) << "door frame " << at(N::grammarDoor).frame();
    }
    EXPECT_GT(furthest, 1);
    EXPECT_FALSE(at(N::grammarDoor).playing());
    view_.pointerGone();
    for (int i = 0; i < 12; ++i) {
        tickAndShow();
        ASSERT_LE(staleness(), 2) << "door frame " << at(N::grammarDoor).frame();
    }
    EXPECT_EQ(at(N::grammarDoor).frame(), 1);
}

// The grammar section opens over the door the pointer has just clicked, so
// the door is covered while it is still swelling; it must come back to rest
// then, and still be at rest when the section is left from its exit.
TEST_F(RenderedCourse, ADoorCoveredWhileItSwellsComesBackToRest) {
    run("tick " + std::to_string(introTicks));
    tickAndShow(2);
    const auto door = pointOver(N::grammarDoor);
    ASSERT_TRUE(door.has_value());
    view_.pointerPress(door->x * width / 1280, door->y * height / 800);
    view_.pointerRelease(door->x * width / 1280, door->y * height / 800);
    tickAndShow(420);
    EXPECT_EQ(at(N::grammarDoor).frame(), 1);
    EXPECT_FALSE(at(N::grammarDoor).playing());
    const auto exit = pointOver(N::grammarExit);
    ASSERT_TRUE(exit.has_value());
    view_.pointerPress(exit->x * width / 1280, exit->y * height / 800);
    view_.pointerRelease(exit->x * width / 1280, exit->y * height / 800);
    tickAndShow(30);
    EXPECT_EQ(at(N::grammarMenu).frame(), 1) << "the section is left";
    EXPECT_EQ(at(N::grammarDoor).frame(), 1);
    EXPECT_FALSE(at(N::grammarDoor).playing());
    EXPECT_LE(staleness(), 2);
}

// The looks that show the course's state lie over controls or change with
// them: a finger still finds each control under them, and every change of
// state is shown as drawn afresh.
TEST_F(RenderedCourse, StateLooksLetTheFingerThroughAndShowAtOnce) {
    run("tick " + std::to_string(introTicks));
    tickAndShow(2);
    auto press = [&](std::string_view path) {
        const auto p = pointOver(path);
        ASSERT_TRUE(p.has_value()) << path;
        view_.pointerPress(p->x * width / 1280, p->y * height / 800);
        view_.pointerRelease(p->x * width / 1280, p->y * height / 800);
        tickAndShow();
        EXPECT_LE(staleness(), 2) << path;
    };
    // The lesson marked and the play control under its look.
    press(N::lessonItem(1));
    EXPECT_EQ(at(N::playLook).frame(), content::layout::playLook::speaking);
    press(N::pauseButton);
    EXPECT_EQ(at(N::playLook).frame(), content::layout::playLook::resting);
    press(N::playButton);
    EXPECT_TRUE(at(N::tracks[0]).playing());
    EXPECT_EQ(at(N::playLook).frame(), content::layout::playLook::speaking);
    press(N::textToggle);
    EXPECT_FALSE(at(N::sentenceStrip).visible());
    press(N::musicSwitch);
    EXPECT_EQ(at(N::musicSwitch).frame(), content::layout::music::off);
    // Lesson 5's vocabulary, scrolled by a finger.
    press(N::lessonItem(5));
    press(N::vocabularyDoor);
    tickAndShow(20);
    press(N::vocabularyDown);
    EXPECT_EQ(at(N::vocabularyList).frame(), 2);
    press(N::vocabularyUp);
    EXPECT_EQ(at(N::vocabularyList).frame(), 1);
}

// The main loop draws only what changed onto the window's canvas, which
// keeps the frame before. Every frame it shows must equal the same state
// drawn whole, pixel for pixel (the stage is opaque everywhere): through
// the intro, page turns, a recoloured strip, and the grammar narration with
// its glows drifting behind the board. With kept pictures pasted, the bound
// is the unit or two by which a picture may differ from drawing afresh.
class DamagedFrames : public ::testing::TestWithParam<bool> {
protected:
    // 960 × 600 puts the design grid on quarter pixels.
    int width = 960, height = 600;

    DamagedFrames() : driver_(package(), out_), partial_(stage(), partialArt_), whole_(stage(), wholeArt_) {
        driver_.start();
        partial_.keepLayerPictures(GetParam());
        whole_.keepLayerPictures(false);
    }
    clips::Stage& stage() { return driver_.course().stage(); }
    void run(const std::string& script) {
        std::istringstream in(script);
        driver_.execute(app::parseScript(in));
    }
    int tolerance() const { return GetParam() ? 2 : 0; }
    // Draws the frame both ways; returns the pixels the partial frame drew.
    int show(const Interaction& now = {}) {
        cairo_t* cr = cairo_create(partialTarget_.get());
        const cairo_region_t* drawn = partial_.drawChanges(cr, width, height, now);
        cairo_destroy(cr);
        int pixels = 0;
        for (int i = 0, n = cairo_region_num_rectangles(drawn); i < n; ++i) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(drawn, i, &r);
            pixels += r.width * r.height;
        }
        cr = cairo_create(wholeTarget_.get());
        whole_.draw(cr, width, height, now);
        cairo_destroy(cr);
        return pixels;
    }
    // Empty when no pixel differs by more than the tolerance; otherwise how
    // many, by how much, and where the first is.
    std::string differences() {
        cairo_surface_flush(partialTarget_.get());
        cairo_surface_flush(wholeTarget_.get());
        int count = 0, worst = 0, fx = -1, fy = -1;
        const unsigned char* a = cairo_image_surface_get_data(partialTarget_.get());
        const unsigned char* b = cairo_image_surface_get_data(wholeTarget_.get());
        const int stride = cairo_image_surface_get_stride(partialTarget_.get());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (x == 0 && std::memcmp(a + y * stride, b + y * stride, std::size_t(width) * 4) == 0) break;
                const Pixel p = pixelAt(partialTarget_.get(), x, y), q = pixelAt(wholeTarget_.get(), x, y);
                const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
                if (d <= tolerance()) continue;
                if (count++ == 0) fx = x, fy = y;
                worst = std::max(worst, d);
            }
        if (count == 0) return "";
        return std::to_string(count) + " pixels differ, by up to " + std::to_string(worst) + ", the first at " +
               std::to_string(fx) + "," + std::to_string(fy);
    }
    void ticksShown(int ticks, const std::string& what) {
        for (int i = 0; i < ticks; ++i) {
            run("tick");
            show();
            ASSERT_EQ(differences(), "") << what << ", tick " << i + 1;
        }
    }

    // Both targets anew at another size: the next frame drawn in part is
    // drawn whole.
    void resize(int w, int h) {
        width = w;
        height = h;
        partialTarget_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        wholeTarget_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    }

    std::ostringstream out_;
    app::ScriptDriver driver_;
    ArtCache partialArt_{COURSE_TEST_PACKAGE}, wholeArt_{COURSE_TEST_PACKAGE};
    Renderer partial_, whole_;
    UniqueSurface partialTarget_{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)};
    UniqueSurface wholeTarget_{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)};
};

TEST_P(DamagedFrames, EqualTheWholeFrameThroughTheCourse) {
    ticksShown(introTicks + 4, "intro");
    for (const char* step : {"click nextb", "click nextb", "click prevb"}) {
        run(step);
        const int drawn = show();
        ASSERT_EQ(differences(), "") << step;
        EXPECT_GT(drawn, 0) << step;
        EXPECT_LT(drawn, width * height / 2) << step << ": a page turn redraws the strip, not the screen";
        ticksShown(3, step);
    }
    run("click color\nclick orangecolor");
    ticksShown(3, "recoloured");
    run("click nextb");
    ticksShown(3, "recoloured page turn");
    run("click " + std::string(N::grammarDoor));
    ticksShown(400, "grammar opening");
    run("click grammar.grammer.movieClip_1");
    ticksShown(30, "grammar lesson 6");
    run("click grammar.grammer.stageg.stageg6.gramar6.startg");
    ticksShown(90, "grammar narration");
}

// On a large screen the narration's glows drift under the board, the
// cards and the header, which hide most of them: only the margins between
// are drawn, and each frame is still the whole frame.
TEST_P(DamagedFrames, EqualTheWholeFrameInTheNarrationOnALargeScreen) {
    run("click " + std::string(N::grammarDoor) + "\ntick 400\nclick grammar.grammer.movieClip_1\ntick 30");
    run("click grammar.grammer.stageg.stageg6.gramar6.startg");
    resize(2560, 1600);
    show();
    ASSERT_EQ(differences(), "") << "first frame";
    double drawn = 0;
    const std::uint64_t before = partial_.framesDrawn();
    for (int i = 0; i < 120; ++i) {
        run("tick");
        drawn += show();
        ASSERT_EQ(differences(), "") << "narration, tick " << i + 1;
    }
    EXPECT_GT(partial_.framesDrawn() - before, 110u) << "the glows move all but a tick or two";
    EXPECT_LT(drawn / 120, 0.5 * width * height) << "the glows are drawn only where they show";
}

TEST_P(DamagedFrames, DrawNothingWhenNothingShownChanged) {
    run("tick " + std::to_string(introTicks + 4));
    show();
    show();
    const std::uint64_t drawn = partial_.framesDrawn();
    // The idle main screen: whatever ticks on, no pixel changes.
    for (int i = 0; i < 90; ++i) {
        run("tick");
        EXPECT_EQ(show(), 0) << "tick " << i + 1;
    }
    EXPECT_EQ(partial_.framesDrawn(), drawn);
    EXPECT_EQ(differences(), "");
}

INSTANTIATE_TEST_SUITE_P(KeptPictures, DamagedFrames, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithKeptPictures" : "WithoutKeptPictures"; });

}  // namespace
}  // namespace render
