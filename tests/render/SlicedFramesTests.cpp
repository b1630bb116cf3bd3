// The real course drawn for a window whose pixels the window system keeps:
// the renderer holds no image of the screen and hands each frame over a
// slice at a time. What the slices leave on the screen must be, frame after
// frame, what drawing the frame afresh gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "app/ScriptDriver.h"
#include "content/Names.h"
#include "content/Package.h"
#include "platform/render/Renderer.h"
#include "tests/render/CoursePackage.h"
#include "tests/render/Fixture.h"

namespace render {
namespace {

namespace N = content::names;
using testing::Pixel;
using testing::pixelAt;

std::shared_ptr<const clips::Library> package() { return testing::coursePackage(); }

// Stands for the window system: it keeps the screen's pixels and takes each
// finished slice into them, as an X server takes a shared-memory image. It
// lends one strip, the one a presenter would keep.
class ScreenKeeper final : public SliceSink {
public:
    ScreenKeeper(int width, int height)
        : width_(width), height_(height), screen_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {}

    cairo_rectangle_int_t area() const override { return {0, 0, width_, height_}; }
    cairo_surface_t* strip(int width, int rows) override {
        tallest_ = std::max(tallest_, rows);
        if (!strip_ || cairo_image_surface_get_width(strip_.get()) < width ||
            cairo_image_surface_get_height(strip_.get()) < rows) {
            strip_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, rows));
            // What the last slice left: a slice must draw every pixel it hands over.
            cairo_t* cr = cairo_create(strip_.get());
            cairo_set_source_rgb(cr, 1, 0, 1);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
        ++slices_;
        return strip_.get();
    }
    void put(cairo_surface_t* strip, const cairo_region_t* pixels) override {
        EXPECT_EQ(strip, strip_.get());
        cairo_t* cr = cairo_create(screen_.get());
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, strip, 0, 0);
        for (int i = 0, n = cairo_region_num_rectangles(pixels); i < n; ++i) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(pixels, i, &r);
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= width_ && r.y + r.height <= height_)
                << "a slice put outside the screen";
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        }
        cairo_fill(cr);
        cairo_destroy(cr);
    }

    cairo_surface_t* screen() { return screen_.get(); }
    int tallest() const { return tallest_; }
    int slices() const { return slices_; }

private:
    int width_, height_;
    UniqueSurface screen_;
    UniqueSurface strip_;
    int tallest_ = 0, slices_ = 0;
};

class SlicedFrames : public ::testing::Test {
protected:
    SlicedFrames() : driver_(package(), out_), sliced_(stage(), slicedArt_), whole_(stage(), wholeArt_) {
        driver_.start();
        whole_.keepLayerPictures(false);
        resize(960, 600);
    }
    clips::Stage& stage() { return driver_.course().stage(); }
    void run(const std::string& script) {
        std::istringstream in(script);
        driver_.execute(app::parseScript(in));
    }
    void resize(int w, int h) {
        width_ = w;
        height_ = h;
        keeper_ = std::make_unique<ScreenKeeper>(w, h);
        sliced_.sendSlicesTo(keeper_.get());
        const cairo_rectangle_t extents{0, 0, double(w), double(h)};
        // As the window places its frames: a context that only places them.
        placing_.reset(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents));
        wholeTarget_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
        first_ = true;
    }
    // One frame both ways, as the main loop draws them: whole at first and
    // after a new size, then only what changed.
    void show() {
        cairo_t* cr = cairo_create(placing_.get());
        cairo_rectangle(cr, 0, 0, width_, height_);
        cairo_clip(cr);
        if (first_) sliced_.draw(cr, width_, height_, {});
        else sliced_.drawChanges(cr, width_, height_, {});
        cairo_destroy(cr);
        first_ = false;
        cr = cairo_create(wholeTarget_.get());
        whole_.draw(cr, width_, height_, {});
        cairo_destroy(cr);
    }
    // Empty when the screen the slices made is the whole frame; otherwise
    // how many pixels differ, by how much, and where the first is. A whole
    // frame drawn in slices may be a unit off in a few pixels under a
    // translucent group that a slice's edge cuts (a fading board): no more.
    std::string differences() {
        cairo_surface_t* a = keeper_->screen();
        cairo_surface_flush(a);
        cairo_surface_flush(wholeTarget_.get());
        int count = 0, worst = 0, fx = -1, fy = -1;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const Pixel p = pixelAt(a, x, y), q = pixelAt(wholeTarget_.get(), x, y);
                const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
                if (d == 0) continue;
                if (count++ == 0) fx = x, fy = y;
                worst = std::max(worst, d);
            }
        if (worst <= 1 && count <= width_ * height_ / 1000) return "";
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
    // Nothing was ever drawn on the context that placed the frames.
    bool nothingDrawnOnThePlacing() {
        double x, y, w, h;
        cairo_recording_surface_ink_extents(placing_.get(), &x, &y, &w, &h);
        return w == 0 && h == 0;
    }

    std::ostringstream out_;
    app::ScriptDriver driver_;
    ArtCache slicedArt_{COURSE_TEST_PACKAGE}, wholeArt_{COURSE_TEST_PACKAGE};
    Renderer sliced_, whole_;
    int width_ = 0, height_ = 0;
    bool first_ = true;
    std::unique_ptr<ScreenKeeper> keeper_;
    UniqueSurface placing_, wholeTarget_;
};

TEST_F(SlicedFrames, LeaveTheWholeFrameOnTheScreenThroughTheCourse) {
    show();
    ASSERT_EQ(differences(), "") << "first frame";
    ticksShown(206, "intro");
    for (const char* step : {"click nextb", "click nextb", "click prevb"}) {
        run(step);
        ticksShown(3, step);
    }
    run("click " + std::string(N::grammarDoor));
    ticksShown(400, "grammar opening");
    run("click grammar.grammer.movieClip_1\ntick 30\nclick grammar.grammer.stageg.stageg6.gramar6.startg");
    ticksShown(30, "grammar narration");
    EXPECT_TRUE(nothingDrawnOnThePlacing());
    EXPECT_LE(keeper_->tallest(), 600 / 2 + 32) << "a strip is a slice of the screen, not all of it";
}

// On a large screen a whole frame too comes in slices, of a quarter of the
// screen there, and the narration's drifting glows only where they show.
TEST_F(SlicedFrames, ComeInStripsOfAQuarterOfTheScreenOnALargeScreen) {
    run("click " + std::string(N::grammarDoor) + "\ntick 400\nclick grammar.grammer.movieClip_1\ntick 30");
    run("click grammar.grammer.stageg.stageg6.gramar6.startg");
    resize(2560, 1600);
    show();
    ASSERT_EQ(differences(), "") << "first frame";
    EXPECT_EQ(keeper_->slices(), 4) << "a whole frame is four slices";
    EXPECT_EQ(keeper_->tallest(), 1600 / 4 + 32);
    ticksShown(60, "narration");
    EXPECT_TRUE(nothingDrawnOnThePlacing());
}

}  // namespace
}  // namespace render
