/*
 * Builds small clip trees, asks a HitTester which clip lies under a stage point, and compares the
 * answer as a dotted path, with "-" for no clip. The fixture prepares a shared scene whose tester
 * is created by make(), so make() has to run before the first hit(). Two cases outside the fixture
 * build their own libraries: one changes clips between queries at an unmoving point, the other
 * probes buttons, text fields and sliders. The expected answers depend on drawing order, nesting,
 * shape outline, clip rectangles and pointer settings.
 */
#include <gtest/gtest.h>

#include "platform/render/ArtCache.h"
#include "platform/render/HitTester.h"
#include "tests/render/Fixture.h"

namespace render {
namespace {

using testing::childAt;
using testing::rect;
using testing::shapeOn;

const clips::Rgba grey{128, 128, 128, 255};

// root
//   back   (0,0)     100×100 square
//   front  (50,50)   100×100 square, holding `inner` (a 20×20 square at 10,10)
//   ring   (300,0)   an ellipse 100×100
//   spun   (500,100) a 100×20 bar turned 90° and doubled: covers x 480…500, y 100…300
//   windowed (700,0) a square seen through a 50×50 clip rectangle
class HitTesting : public ::testing::Test {
protected:
    // Symbols are added before the elements that place them, because childAt needs the id that
    // adding returns. The stage is started last, once the root holds its children; later pushes
    // give the drawing order, so `front` lies over `back`.
    void SetUp() override {
        const int square = lib.addClip("square", {shapeOn(rect(0, 0, 100, 100, grey))});
        const int small = lib.addClip("small", {shapeOn(rect(0, 0, 20, 20, grey))});
        const int holder =
            lib.addClip("holder", {shapeOn(rect(0, 0, 100, 100, grey)), childAt(small, "inner", 10, 10)});
        clips::Shape ellipse = rect(0, 0, 100, 100, grey);
        ellipse.kind = clips::Shape::Kind::Ellipse;
        const int ring = lib.addClip("ring", {shapeOn(ellipse)});
        const int bar = lib.addClip("bar", {shapeOn(rect(0, 0, 100, 20, grey))});
        auto& root = lib.root().elements;
        root.push_back(childAt(square, "back", 0, 0));
        root.push_back(childAt(holder, "front", 50, 50));
        root.push_back(childAt(ring, "ring", 300, 0));
        clips::Element spun = childAt(bar, "spun", 500, 100);
        spun.keys[0].at.rotation = 90;
        spun.keys[0].at.scaleX = 2;
        root.push_back(spun);
        clips::Element windowed = childAt(square, "windowed", 700, 0);
        // Reads as x, y, width, height in the parent's coordinates, not the square's own: the
        // window spans x 700…750 and y 0…50 on the root, while the square itself reaches 800 and
        // 100.
        windowed.clipRect = std::array<double, 4>{700, 0, 50, 50};
        root.push_back(windowed);
        stage = lib.start();
    }
    // Turns a query into text that can be compared. clipAt answers null where nothing is hit,
    // shown here as "-". `hits` is empty until make() has run, so calling this earlier would
    // dereference null.
    std::string hit(double x, double y) {
        const clips::Clip* c = hits->clipAt({x, y});
        return c ? stage->pathOf(*c) : "-";
    }
    // Members are destroyed in reverse order, so the tester goes before the cache and stage it was
    // built on, and the stage before the library. Keep that order when adding fields.
    testing::TestLibrary lib;
    std::unique_ptr<clips::Stage> stage;
    ArtCache cache;
    std::unique_ptr<HitTester> hits;
    void TearDown() override { hits.reset(); }
    // Kept apart from SetUp so that a test can change the stage before the tester exists, as the
    // one that hides `front` first does.
    void make() { hits = std::make_unique<HitTester>(*stage, cache); }
};

TEST_F(HitTesting, FindsTheInnermostFrontMostClip) {
    make();
    EXPECT_EQ(hit(10, 10), "back");
    EXPECT_EQ(hit(90, 90), "front");        // overlap: front wins
    // The point is (15,15) in `front` and (5,5) in `inner`. `back` covers it too but is drawn
    // earlier.
    EXPECT_EQ(hit(65, 65), "front.inner");  // innermost
    EXPECT_EQ(hit(200, 200), "-");          // nothing drawn there, not even by the root
}

TEST_F(HitTesting, UsesTheShapeNotItsBox) {
    make();
    EXPECT_EQ(hit(350, 50), "ring");
    // The centre is (350,50) and the radius 50. This point is 45 away on both axes, about 64 from
    // the centre, so it falls in the corner the curve leaves empty.
    EXPECT_EQ(hit(305, 5), "-");  // inside the ellipse's box, outside the ellipse
}

TEST_F(HitTesting, WorksInEachClipsLocalCoordinates) {
    make();
    EXPECT_EQ(hit(490, 290), "spun");
    EXPECT_EQ(hit(470, 290), "-");
    EXPECT_EQ(hit(490, 310), "-");
    // Undoes the placement. Scaling doubles local x, then the quarter turn sends local (x, y) to
    // (500 − y, 100 + 2x). Local (95,10) therefore lands on (490,290), and the inverse has to give
    // it back; the tolerance absorbs rounding in the rotation.
    const auto local = hits->toLocal(*stage->at("spun").get(), {490, 290});
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 95, 1e-9);
    EXPECT_NEAR(local->y, 10, 1e-9);
}

TEST_F(HitTesting, SkipsHiddenClipsAndClipsThatTakeNoPointerWithTheirSubtree) {
    stage->at("front").hide();
    make();
    EXPECT_EQ(hit(65, 65), "back");
    stage->at("front").show();
    // With `inner` out of play the hit falls to its parent, whose own square also covers the
    // point. Turning `front` off afterwards removes the whole subtree, and the hit goes on to
    // `back`.
    stage->at("front.inner").setTakesPointer(false);
    EXPECT_EQ(hit(65, 65), "front");
    stage->at("front").setTakesPointer(false);
    EXPECT_EQ(hit(65, 65), "back");
    // `back` ends at 100, so here `front` was the sole candidate and nothing takes its place.
    EXPECT_EQ(hit(120, 120), "-");
}

// The tester keeps what it found in subtrees that have not changed since:
// a change deep inside one, at a point that stands, is still found.
TEST(HitTestingAgain, FindsWhatChangedDeepInASubtreeAtThePointerThatStands) {
    testing::TestLibrary lib;
    // The two numbers after a shape or child are its first and last frame. The blinker has two
    // frames but draws on frame 1 alone, so going to frame 2 empties it without removing the clip.
    const int blinker = lib.addClip("blinker", {shapeOn(rect(0, 0, 20, 20, grey), 1, 1)}, 2);
    const int panel = lib.addClip("panel", {shapeOn(rect(0, 0, 100, 100, grey), 1, 2), childAt(blinker, "blinker", 10, 10, 1, 1)}, 2);
    // `row` draws nothing itself. Once `panel` stops taking the pointer, there is no parent shape
    // left to catch the hit.
    const int row = lib.addClip("row", {childAt(panel, "panel", 0, 0)});
    lib.root().elements = {childAt(row, "row", 50, 50)};
    auto stage = lib.start();
    ArtCache cache;
    HitTester hits(*stage, cache);
    auto hit = [&] {
        // Stage point (65,65) is (15,15) in the panel and (5,5) in the blinker, inside both
        // squares. Only the state of the clips varies between calls.
        const clips::Clip* c = hits.clipAt({65, 65});
        return c ? stage->pathOf(*c) : std::string("-");
    };
    EXPECT_EQ(hit(), "row.panel.blinker");
    // Asked twice with no change between, so that a kept answer is in place before the blinker
    // changes.
    EXPECT_EQ(hit(), "row.panel.blinker");
    stage->at("row.panel.blinker").gotoAndStop(2);  // draws nothing there now
    EXPECT_EQ(hit(), "row.panel");
    stage->at("row.panel.blinker").gotoAndStop(1);
    EXPECT_EQ(hit(), "row.panel.blinker");
    stage->at("row.panel").gotoAndStop(2);  // the blinker goes with the panel's frame
    EXPECT_EQ(hit(), "row.panel");
    stage->at("row.panel").setTakesPointer(false);
    EXPECT_EQ(hit(), "-");
}

TEST_F(HitTesting, ConfinesAClipToItsClipRectangle) {
    make();
    EXPECT_EQ(hit(720, 20), "windowed");
    EXPECT_EQ(hit(780, 80), "-");  // drawn there by the square, but outside the window
}

TEST(HitTestingControls, ButtonsByTheirUpFrameAndFieldsAndSlidersByTheirBox) {
    testing::TestLibrary lib;
    clips::Symbol button;
    button.name = "button";
    button.kind = clips::SymbolKind::Button;
    button.frameCount = 2;
    button.elements.push_back(shapeOn(rect(0, 0, 50, 50, grey), 1, 1));
    // The second frame is much larger than the first, so a tester that measured the wrong frame,
    // or both together, would report a hit at (100,100).
    button.elements.push_back(shapeOn(rect(0, 0, 200, 200, grey), 2, 2));
    const int b = lib.add(button);
    clips::Symbol field;
    field.name = "field";
    field.kind = clips::SymbolKind::TextField;
    field.textField.width = 100;
    field.textField.height = 30;
    const int f = lib.add(field);
    clips::Symbol slider;
    slider.name = "slider";
    slider.kind = clips::SymbolKind::Slider;
    // No size is set here, so the slider probes rest on the symbol's default: its right edge must
    // lie between 199 and 201 from its left.
    const int s = lib.add(slider);
    lib.root().elements = {childAt(b, "button", 0, 0), childAt(f, "field", 300, 0), childAt(s, "slider", 500, 0)};
    auto stage = lib.start();
    ArtCache cache;
    HitTester hits(*stage, cache);
    auto at = [&](double x, double y) {
        const clips::Clip* c = hits.clipAt({x, y});
        return c ? stage->pathOf(*c) : std::string("-");
    };
    EXPECT_EQ(at(25, 25), "button");
    EXPECT_EQ(at(100, 100), "-");  // only its over frame reaches here
    // The field covers x 300…400 and y 0…30. The probe sits one unit inside the far corner, the
    // next one a unit past the right edge, though the field has no text or shape to hit.
    EXPECT_EQ(at(399, 29), "field");
    EXPECT_EQ(at(401, 10), "-");
    EXPECT_EQ(at(699, 47), "slider");
    EXPECT_EQ(at(701, 10), "-");
}

}  // namespace
}  // namespace render
