// Pointer events on controls, wiring, and the values a control holds.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "tests/clips/Fixture.h"

namespace clipstest {
namespace {

using clips::ClipHandle;
using clips::PointerEvent;
using clips::Stage;
using Log = std::vector<std::string>;

// root > panel > { card > icon, button }; click handlers on root, panel and
// button, enter and leave on button; card and icon have none.
struct ControlTree {
    // Starts the stage before wiring, because handlers belong to live clips found by path. Each
    // handler logs its tag, so `log` shows which ones ran and in what order.
    ControlTree() : stage(library()) {
        stage.start();
        wire("root", PointerEvent::Click, "root");
        wire("panel", PointerEvent::Click, "panel");
        wire("panel.button", PointerEvent::Click, "button");
        wire("panel.button", PointerEvent::Enter, "button enter");
        wire("panel.button", PointerEvent::Leave, "button leave");
    }
    static std::shared_ptr<const clips::Library> library() {
        LibraryBuilder b;
        b.add("Root", 1);
        b.add("Panel", 1);
        b.add("Card", 1);
        b.add("Icon", 1);
        clips::Symbol& button = b.add("Button", 3, clips::SymbolKind::Button);
        for (int f = 1; f <= 3; ++f) {  // up, over and down each draw their own
            // Each state covers one frame alone, so going from frame 1 to 2 changes what the
            // button draws. The `ButtonState` revision case depends on it.
            clips::Element state;
            state.firstFrame = state.lastFrame = f;
            button.elements.push_back(state);
        }
        // The slider tests count on these numbers: the value reads 4 until something changes it,
        // and the ends at 0 and 10 limit what it can hold.
        b.add("Slider", 1, clips::SymbolKind::Slider).slider = {.minimum = 0, .maximum = 10, .initial = 4};
        clips::Symbol& field = b.add("Field", 1, clips::SymbolKind::TextField);
        field.textField.editable = true;
        field.textField.initialText = "hello";
        b.place("Root", "Panel", "panel").place("Panel", "Card", "card").place("Card", "Icon", "icon");
        b.place("Panel", "Button", "button").place("Root", "Slider", "slider").place("Root", "Field", "field");
        return b.finish("Root");
    }
    // Without a key the tag serves as one, so different tags add up on the same clip and event. A
    // separate key lets a case reuse a taken one: "again" under the key "button" is never logged,
    // as the first click handler keeps that key. The lambda holds `this`, so a tree must stay
    // where it was built.
    void wire(std::string_view path, PointerEvent e, std::string tag, std::string key = "") {
        stage.at(path).on(e, key.empty() ? tag : key, [this, tag] { log.push_back(tag); });
    }
    Stage stage;
    Log log;
};

// Puts `stage`, `log` and `wire` in scope for the plain tests. The parameterised ones have
// fixtures of their own and build a local `ControlTree` instead.
class ControlStage : public ::testing::Test, public ControlTree {};

// One event on a fresh tree. `before` may be empty, an empty `target` stands for a clip that is
// not there, and `reached` lists the expected tags in calling order.
struct PointerCase {
    const char* name;
    std::function<void(ControlTree&)> before;
    PointerEvent event;
    const char* target;
    Log reached;
};
void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

class PointerEvents : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerEvents, ReachTheControlsThatTakeThem) {
    const PointerCase& c = GetParam();
    ControlTree t;
    Stage& stage = t.stage;
    if (c.before) c.before(t);
    const clips::ClipId target = *c.target ? stage.at(c.target).id() : 9999;
    switch (c.event) {
        case PointerEvent::Click: stage.click(target); break;
        case PointerEvent::Enter: stage.pointerEnter(target); break;
        case PointerEvent::Leave: stage.pointerLeave(target); break;
    }
    EXPECT_EQ(t.log, c.reached);
}

// Both are called on one clip, but the effect covers its subtree: with panel hidden or closed to
// the pointer, the button inside it gets nothing either.
void hide(ControlTree& t, const char* path) { t.stage.at(path).hide(); }
void noPointer(ControlTree& t, const char* path) { t.stage.at(path).setTakesPointer(false); }

// A click climbs: on the icon it passes icon and card, which have no handlers, and logs panel,
// then root. Enter and leave stay on their target, so entering panel, which is wired for clicks
// only, logs nothing. Keys are kept apart by event: "button" is taken for clicks on the button but
// free for enter, so "enter as click" is added after "button enter".
INSTANTIATE_TEST_SUITE_P(
    Pointer, PointerEvents,
    ::testing::Values(
        PointerCase{
            "ClickInnermostFirstThenAncestors", {}, PointerEvent::Click, "panel.button", {"button", "panel", "root"}},
        PointerCase{
            "ClickPassesAncestorsWithoutHandlers", {}, PointerEvent::Click, "panel.card.icon", {"panel", "root"}},
        PointerCase{"ClickOnAnAncestor", {}, PointerEvent::Click, "panel", {"panel", "root"}},
        PointerCase{"EnterReachesOnlyTheControl", {}, PointerEvent::Enter, "panel.button", {"button enter"}},
        PointerCase{"LeaveReachesOnlyTheControl", {}, PointerEvent::Leave, "panel.button", {"button leave"}},
        PointerCase{"EnterOnAControlWithoutHandlers", {}, PointerEvent::Enter, "panel", {}},
        PointerCase{"HiddenGetsNothing",
                    [](ControlTree& t) { hide(t, "panel.button"); },
                    PointerEvent::Click,
                    "panel.button",
                    {}},
        PointerCase{"InsideHiddenGetsNothing",
                    [](ControlTree& t) { hide(t, "panel"); },
                    PointerEvent::Click,
                    "panel.button",
                    {}},
        PointerCase{"InsideHiddenGetsNoEnter",
                    [](ControlTree& t) { hide(t, "panel"); },
                    PointerEvent::Enter,
                    "panel.button",
                    {}},
        PointerCase{"HiddenGetsNoLeave",
                    [](ControlTree& t) { hide(t, "panel.button"); },
                    PointerEvent::Leave,
                    "panel.button",
                    {}},
        PointerCase{"HiddenSiblingDoesNotMatter",
                    [](ControlTree& t) { hide(t, "panel.card"); },
                    PointerEvent::Click,
                    "panel.button",
                    {"button", "panel", "root"}},
        PointerCase{"ShownAgainGetsEvents",
                    [](ControlTree& t) {
                        // Both steps find the panel by path, so hiding a clip must not stop it
                        // from being found and shown again.
                        hide(t, "panel");
                        t.stage.at("panel").show();
                    },
                    PointerEvent::Click,
                    "panel.button",
                    {"button", "panel", "root"}},
        PointerCase{"NoPointerInputGetsNothing",
                    [](ControlTree& t) { noPointer(t, "panel.button"); },
                    PointerEvent::Click,
                    "panel.button",
                    {}},
        PointerCase{"InsideNoPointerInputGetsNothing",
                    [](ControlTree& t) { noPointer(t, "panel"); },
                    PointerEvent::Click,
                    "panel.button",
                    {}},
        PointerCase{"InsideNoPointerInputGetsNoEnter",
                    [](ControlTree& t) { noPointer(t, "root"); },
                    PointerEvent::Enter,
                    "panel.button",
                    {}},
        PointerCase{"SameKeyTwiceIsWiredOnce",
                    [](ControlTree& t) { t.wire("panel.button", PointerEvent::Click, "again", "button"); },
                    PointerEvent::Click,
                    "panel.button",
                    {"button", "panel", "root"}},
        PointerCase{"OtherKeyAddsInWiringOrder",
                    [](ControlTree& t) { t.wire("panel.button", PointerEvent::Click, "extra"); },
                    PointerEvent::Click,
                    "panel.button",
                    {"button", "extra", "panel", "root"}},
        PointerCase{"KeysArePerEvent",
                    [](ControlTree& t) { t.wire("panel.button", PointerEvent::Enter, "enter as click", "button"); },
                    PointerEvent::Enter,
                    "panel.button",
                    {"button enter", "enter as click"}},
        PointerCase{"AbsentTargetReachesNothing", {}, PointerEvent::Click, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlStage, HandlerWiredByAHandlerWaitsForTheNextEvent) {
    ClipHandle button = stage.at("panel.button");
    // The first click runs "button" and then "wires", which adds "late" while that click is still
    // being handled; the new handler must not join it. On the second click "wires" runs again, but
    // the key "late" is already taken, so "late" is logged once.
    button.on(PointerEvent::Click, "wires",
              [this, button] { button.on(PointerEvent::Click, "late", [this] { log.push_back("late"); }); });
    stage.click(button.id());
    EXPECT_EQ(log, (Log{"button", "panel", "root"}));
    log.clear();
    stage.click(button.id());
    EXPECT_EQ(log, (Log{"button", "late", "panel", "root"}));
}

TEST(Handlers, HandlerThatRemovesItsControlStopsNothingAbove) {
    LibraryBuilder b;
    b.add("Root", 2).startsStopped = true;
    b.add("Button", 3, clips::SymbolKind::Button);
    // The button lives on frame 1 only, so its handler, by sending the root to frame 2, removes it
    // in the middle of the click. The click must still climb to the root, so the way up cannot
    // depend on the target staying alive.
    b.place("Root", "Button", "button", 1, 1);
    Stage s(b.finish("Root"));
    s.start();
    Log seen;
    s.at("button").on(PointerEvent::Click, "away", [&] {
        seen.push_back("button");
        s.root().gotoAndStop(2);
    });
    s.root().on(PointerEvent::Click, "root", [&] { seen.push_back("root"); });
    s.click(s.at("button").id());
    EXPECT_EQ(seen, (Log{"button", "root"}));
    EXPECT_FALSE(s.at("button").present());
}

// --- handlers for the life of the clip --------------------------------------

TEST(Handlers, StayForTheLifeOfTheClipAndGoWithIt) {
    LibraryBuilder b;
    b.add("Root", 1);
    b.add("Host", 4).startsStopped = true;
    b.add("Kid", 3);
    // The host stands still, and the kid lives on its frames 1 and 2. Moving the host from 1 to 2
    // keeps the kid; going to 3 removes it, and returning to 1 makes a new clip under the same
    // path.
    b.place("Root", "Host", "host").place("Host", "Kid", "kid", 1, 2);
    Stage stage(b.finish("Root"));
    stage.start();
    int clicks = 0;
    stage.at("host.kid").on(PointerEvent::Click, "count", [&] { ++clicks; });
    // Playing, going to frames and moving inside its range keep the handler.
    stage.tick();
    stage.at("host.kid").gotoAndStop(3);
    stage.at("host").gotoAndStop(2);
    stage.click(stage.at("host.kid").id());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(clipAt(stage, "host.kid").hasHandlers(PointerEvent::Click));
    // Made afresh, the kid has none of its predecessor's handlers.
    stage.at("host").gotoAndStop(3);
    stage.at("host").gotoAndStop(1);
    EXPECT_FALSE(clipAt(stage, "host.kid").hasHandlers(PointerEvent::Click));
    // The id is looked up again because the new kid is another clip. It has no handler, so the
    // count stays at 1 from the earlier click.
    stage.click(stage.at("host.kid").id());
    EXPECT_EQ(clicks, 1);
}

// --- button mark ------------------------------------------------------------

TEST_F(ControlStage, ButtonsCarryTheHandAndOtherClipsCanBeMarked) {
    EXPECT_TRUE(clipAt(stage, "panel.button").buttonMode());
    EXPECT_FALSE(clipAt(stage, "panel").buttonMode());
    // The mark that comes with the symbol's kind is only a starting value: it can be set on a
    // panel and taken off a button.
    stage.at("panel").setButtonMode(true);
    stage.at("panel.button").setButtonMode(false);
    EXPECT_TRUE(clipAt(stage, "panel").buttonMode());
    EXPECT_FALSE(clipAt(stage, "panel.button").buttonMode());
}

// --- values controls hold ---------------------------------------------------

TEST_F(ControlStage, ColourTransformIsStoredAsSet) {
    EXPECT_FALSE(clipAt(stage, "panel").colorTransform());
    // Huge multipliers are how content says "any red at all becomes full red".
    const clips::ColorTransform t{.redMultiplier = 16711680,
                                  .greenMultiplier = 0.5,
                                  .blueMultiplier = -1,
                                  .alphaMultiplier = 0,
                                  .redOffset = -255,
                                  .greenOffset = 12.5,
                                  .blueOffset = 255,
                                  .alphaOffset = 255};
    const std::uint64_t revision = stage.revision();
    // Negative, fractional and very large values must all come back unchanged, so nothing may be
    // clamped to a colour range when the transform is stored.
    stage.at("panel").setColorTransform(t);
    ASSERT_TRUE(clipAt(stage, "panel").colorTransform());
    EXPECT_EQ(*clipAt(stage, "panel").colorTransform(), t);
    EXPECT_GT(stage.revision(), revision);
    // An identity set is still a set transform, not "none".
    stage.at("panel").setColorTransform({});
    ASSERT_TRUE(clipAt(stage, "panel").colorTransform());
    EXPECT_TRUE(clipAt(stage, "panel").colorTransform()->isIdentity());
}

TEST_F(ControlStage, SliderDragNotifiesAndSetDoesNot) {
    ClipHandle slider = stage.at("slider");
    EXPECT_EQ(slider.sliderValue(), 4);
    std::vector<double> dragged;
    slider.onSliderDrag("volume", [&](double v) { dragged.push_back(v); });
    // Same key as the handler above, so this one is not added. If it were, the drag to 7.5 would
    // also record -7.5.
    slider.onSliderDrag("volume", [&](double v) { dragged.push_back(-v); });
    stage.dragSlider(slider.id(), 7.5);
    EXPECT_EQ(slider.sliderValue(), 7.5);
    EXPECT_EQ(dragged, (std::vector<double>{7.5}));
    const std::uint64_t revision = stage.revision();
    // Setting a value does not call the drag handler, so a handler that sets a slider in turn
    // starts no loop. The revision still grows, so the new value gets drawn.
    stage.setSliderValue(slider.id(), 2);
    EXPECT_EQ(slider.sliderValue(), 2);
    EXPECT_EQ(dragged.size(), 1u);
    EXPECT_GT(stage.revision(), revision);
}

// `drag` chooses between `dragSlider` and `setSliderValue`, and `expected` is `value` after
// limiting it to the tree's range of 0 to 10.
struct SliderRange {
    const char* name;
    bool drag;
    double value, expected;
};
void PrintTo(const SliderRange& c, std::ostream* os) { *os << c.name; }

class SliderRangeTest : public ::testing::TestWithParam<SliderRange> {};

// The thumb cannot leave its track: values outside minimum…maximum land on
// the nearer end, and what the handler hears is what the slider holds.
TEST_P(SliderRangeTest, ValueStaysInsideTheRange) {
    const SliderRange& c = GetParam();
    ControlTree t;
    ClipHandle slider = t.stage.at("slider");
    std::vector<double> heard;
    slider.onSliderDrag("k", [&](double v) { heard.push_back(v); });
    c.drag ? t.stage.dragSlider(slider.id(), c.value) : t.stage.setSliderValue(slider.id(), c.value);
    EXPECT_EQ(slider.sliderValue(), c.expected);
    // Only a drag notifies. A drag to 12 must report 10, the value held and not the one asked for,
    // and must do so once.
    if (c.drag) {
        EXPECT_EQ(heard, (std::vector<double>{c.expected}));
    }
}

INSTANTIATE_TEST_SUITE_P(SliderRange, SliderRangeTest,
                         ::testing::Values(SliderRange{"DragAbove", true, 12, 10},
                                           SliderRange{"DragBelow", true, -3, 0},
                                           SliderRange{"DragOnTheEnd", true, 10, 10},
                                           SliderRange{"SetAbove", false, 1e9, 10},
                                           SliderRange{"SetBelow", false, -0.5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlStage, SliderIgnoresAValueThatIsNoNumber) {
    ClipHandle slider = stage.at("slider");
    int drags = 0;
    slider.onSliderDrag("k", [&](double) { ++drags; });
    // NaN compares false with both ends of the range, so a plain limit to 0 and 10 could let it
    // through. Both calls must leave the value at 4, and the drag must not notify.
    stage.dragSlider(slider.id(), std::nan(""));
    stage.setSliderValue(slider.id(), std::nan(""));
    EXPECT_EQ(slider.sliderValue(), 4);
    EXPECT_EQ(drags, 0);
}

TEST_F(ControlStage, SliderDragNeedsAReachableSliderAndSetDoesNot) {
    ClipHandle slider = stage.at("slider");
    int drags = 0;
    slider.onSliderDrag("k", [&](double) { ++drags; });
    // A drag is pointer input, so hiding the slider blocks it: the value stays 4 and nothing is
    // heard. `setSliderValue` is the program's own call and sets 9 while the slider is still
    // hidden.
    slider.hide();
    stage.dragSlider(slider.id(), 9);
    EXPECT_EQ(drags, 0);
    EXPECT_EQ(slider.sliderValue(), 4);
    stage.setSliderValue(slider.id(), 9);
    EXPECT_EQ(slider.sliderValue(), 9);
}

TEST_F(ControlStage, SliderCallsOnOtherClipsDoNothing) {
    const clips::ClipId panel = stage.at("panel").id();
    // Read beforehand instead of assuming a number: all that matters is that a clip that is no
    // slider keeps reading the same.
    const double before = stage.at("panel").sliderValue();
    stage.dragSlider(panel, 3);
    stage.setSliderValue(panel, 3);
    EXPECT_EQ(stage.at("panel").sliderValue(), before);
}

TEST_F(ControlStage, TextFieldsHoldTheirText) {
    ClipHandle field = stage.at("field");
    EXPECT_EQ(field.text(), "hello");
    const std::uint64_t revision = stage.revision();
    field.setText("Où est la gare ?\n");
    EXPECT_EQ(field.text(), "Où est la gare ?\n");
    EXPECT_GT(stage.revision(), revision);
    // Only text fields hold text.
    stage.at("panel").setText("no");
    EXPECT_EQ(stage.at("panel").text(), "");
}

// --- what the renderer watches ------------------------------------------------

struct RevisionCase {
    const char* name;
    std::function<void(Stage&)> change;
};
void PrintTo(const RevisionCase& c, std::ostream* os) { *os << c.name; }

class RevisionTest : public ::testing::TestWithParam<RevisionCase> {};

TEST_P(RevisionTest, GrowsWithEveryChangeThatCanAlterTheDrawing) {
    ControlTree t;
    // Taken once the tree is built, so starting and wiring do not count. The check asks for
    // growth, not for a step of exactly one.
    const std::uint64_t before = t.stage.revision();
    GetParam().change(t.stage);
    EXPECT_GT(t.stage.revision(), before);
}

// Each change departs from the starting state: the field reads "hello", the slider 4, and the
// button is on frame 1. The colour case sets an identity, which alters no colour, yet going from
// no transform to a set one must count.
INSTANTIATE_TEST_SUITE_P(
    Revision, RevisionTest,
    ::testing::Values(RevisionCase{"Hide", [](Stage& s) { s.at("panel").hide(); }},
                      RevisionCase{"ButtonState", [](Stage& s) { s.at("panel.button").gotoAndStop(2); }},
                      RevisionCase{"ColourTransform", [](Stage& s) { s.at("panel").setColorTransform({}); }},
                      RevisionCase{"Text", [](Stage& s) { s.at("field").setText("x"); }},
                      RevisionCase{"SliderDrag", [](Stage& s) { s.dragSlider(s.at("slider").id(), 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace clipstest

namespace clipstest {
namespace {

// A playing clip whose frames look alike, or that lies in a hidden subtree,
// changes nothing on screen: an idle screen with such clips needs no redraw.
TEST(Revision, StaysWhenAFrameChangeDrawsNothingNew) {
    LibraryBuilder b;
    b.add("Root", 1);
    b.add("Holder", 1);
    clips::Symbol& backdrop = b.add("Backdrop", 8);  // draws on frame 2 only
    clips::Element glow;
    glow.firstFrame = glow.lastFrame = 2;
    backdrop.elements.push_back(glow);
    clips::Symbol& blinker = b.add("Blinker", 4);  // draws on frames 1–2 only
    clips::Element dot;
    dot.firstFrame = 1;
    dot.lastFrame = 2;
    blinker.elements.push_back(dot);
    // The two clips cover separate reasons for not redrawing: the backdrop is visible but moves
    // between empty frames, while the blinker does lose its dot, but inside a holder that is
    // hidden.
    b.place("Root", "Backdrop", "backdrop").place("Root", "Holder", "holder").place("Holder", "Blinker", "blinker");
    Stage stage(b.finish("Root"));
    stage.start();
    stage.at("backdrop").gotoAndPlay(3);
    stage.at("holder.blinker").gotoAndPlay(2);
    stage.at("holder").hide();
    // Read after the set-up, since hiding and going to frames can raise the revision themselves.
    const std::uint64_t before = stage.revision();
    stage.tick();  // backdrop 3 → 4, blinker 2 → 3 (hidden)
    // Backdrop goes 4 → 5 and blinker 3 → 4, both from one empty frame to another.
    stage.tick();
    EXPECT_EQ(stage.revision(), before);
    stage.at("holder").show();
    // The blinker now stands on its empty frame 4, so nothing new appears, yet showing a clip must
    // raise the revision all the same.
    const std::uint64_t shown = stage.revision();
    EXPECT_GT(shown, before);
    stage.at("holder.blinker").gotoAndStop(1);  // 4 → 1: the dot comes back
    EXPECT_GT(stage.revision(), shown);
    // The backdrop has been on empty frames since 3, so frame 2 brings in the glow. If the dot
    // raised the revision by one, it already stands at `shown + 1`, and only a further rise for
    // the glow passes the check.
    stage.at("backdrop").gotoAndStop(2);
    EXPECT_GT(stage.revision(), shown + 1);
}

}  // namespace
}  // namespace clipstest
