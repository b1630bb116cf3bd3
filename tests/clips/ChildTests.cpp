// Children that a frame brings in: when they are made and removed, and the
// order in which a frame's new subtree and the frame itself act.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/clips/Fixture.h"

namespace clipstest {
namespace {

using clips::ClipHandle;
using clips::Stage;
using Log = std::vector<std::string>;

// Host (six frames, stopped) has "kid" on frames 2–4; Kid plays four frames.
std::shared_ptr<const clips::Library> hostLibrary() {
    LibraryBuilder b;
    b.add("Root", 1);
    b.add("Host", 6).startsStopped = true;
    b.add("Kid", 4);
    b.place("Root", "Host", "host").place("Host", "Kid", "kid", 2, 4);
    return b.finish("Root");
}

struct RangeCase {
    const char* name;
    std::vector<int> hostFrames;  // gone to in turn, two ticks after each but the last
    bool present;
    int kidFrame;
    bool sameKidAsOnEntering;  // the kid made when the host first entered the range
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class RangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeTest, ChildLivesWhileTheParentShowsItsRange) {
    const RangeCase& c = GetParam();
    Stage stage(hostLibrary());
    stage.start();
    ClipHandle host = stage.at("host");
    clips::ClipId first = 0;
    for (std::size_t i = 0; i < c.hostFrames.size(); ++i) {
        host.gotoAndStop(c.hostFrames[i]);
        if (!first) first = stage.at("host.kid").id();
        if (i + 1 == c.hostFrames.size()) break;
        stage.tick();
        stage.tick();
    }
    ClipHandle kid = stage.at("host.kid");
    ASSERT_EQ(kid.present(), c.present);
    if (!c.present) return;
    EXPECT_EQ(kid.frame(), c.kidFrame);
    EXPECT_TRUE(kid.playing());
    EXPECT_EQ(kid.id() == first, c.sameKidAsOnEntering);
}

INSTANTIATE_TEST_SUITE_P(Range, RangeTest,
                         ::testing::Values(RangeCase{"AbsentBeforeTheRange", {1}, false, 0, false},
                                           RangeCase{"MadeOnFrameOnePlaying", {2}, true, 1, true},
                                           RangeCase{"KeptWhileTheParentMovesInside", {2, 3}, true, 3, true},
                                           RangeCase{"KeptAcrossItsOwnLoop", {2, 4, 2}, true, 1, true},
                                           RangeCase{"RemovedPastTheRange", {2, 5}, false, 0, false},
                                           RangeCase{"RemovedBeforeTheRange", {3, 1}, false, 0, false},
                                           RangeCase{"MadeAfreshOnComingBack", {2, 5, 3}, true, 1, false},
                                           RangeCase{"MadeAfreshAfterALongWayRound", {2, 6, 1, 4}, true, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChildRange, MadeAfreshPlayingEvenIfItsPredecessorWasStopped) {
    Stage stage(hostLibrary());
    stage.start();
    ClipHandle host = stage.at("host");
    host.gotoAndStop(2);
    stage.at("host.kid").gotoAndStop(3);
    host.gotoAndStop(6);
    host.gotoAndStop(2);
    EXPECT_EQ(stage.at("host.kid").frame(), 1);
    EXPECT_TRUE(stage.at("host.kid").playing());
}

// On the wrap from the last frame to frame 1 the parent enters frame 1 from
// outside a range that holds frame 1 alone, but not one that holds all frames.
TEST(ChildRange, WrapRemakesOnlyWhatItLeaves) {
    LibraryBuilder b;
    b.add("Root", 1);
    b.add("Wheel", 3);
    b.add("Kid", 4);
    b.place("Root", "Wheel", "wheel").place("Wheel", "Kid", "always", 1, 3).place("Wheel", "Kid", "first", 1, 1);
    Stage stage(b.finish("Root"));
    stage.start();
    const clips::ClipId always = stage.at("wheel.always").id();
    const clips::ClipId first = stage.at("wheel.first").id();
    for (int i = 0; i < 3; ++i) stage.tick();
    EXPECT_EQ(stage.at("wheel").frame(), 1);
    EXPECT_EQ(stage.at("wheel.always").id(), always);
    EXPECT_EQ(stage.at("wheel.always").frame(), 4);
    EXPECT_NE(stage.at("wheel.first").id(), first);
    EXPECT_EQ(stage.at("wheel.first").frame(), 1);
}

// A timeline of many children, each on a frame or a few (as the words-heard
// marks are), some past its last frame: the library files them by frame,
// and each frame still has exactly its children, in display order.
TEST(ChildRange, ManyChildrenOnAFewFramesEachLiveExactlyOnTheirs) {
    LibraryBuilder b;
    b.add("Root", 1);
    b.add("Marks", 12);
    b.add("Mark", 1);
    b.place("Root", "Marks", "marks");
    b.place("Marks", "Mark", "always", 1, 12);
    struct Range {
        int first, last;
    };
    std::vector<Range> ranges;
    for (int k = 0; k < 48; ++k) {
        const Range r{1 + k % 12, 1 + k % 12 + k % 3 + (k == 47 ? 20 : 0)};
        ranges.push_back(r);
        b.place("Marks", "Mark", "m" + std::to_string(k), r.first, r.last);
    }
    Stage stage(b.finish("Root"));
    stage.start();
    for (int frame = 1; frame <= 12; ++frame) {
        ASSERT_EQ(stage.at("marks").frame(), frame);
        std::vector<std::string> want{"always"}, have;
        for (int k = 0; k < 48; ++k)
            if (ranges[k].first <= frame && frame <= ranges[k].last) want.push_back("m" + std::to_string(k));
        for (const auto& child : clipAt(stage, "marks").children()) have.push_back(child->instanceName());
        EXPECT_EQ(have, want) << "frame " << frame;
        stage.tick();
    }
}

// Every step on a clip that has gone does nothing and reads as empty.
TEST(ChildRange, StepsOnAClipNotPresentDoNothing) {
    Stage stage(hostLibrary());
    stage.start();
    ClipHandle host = stage.at("host");
    host.gotoAndStop(2);
    ClipHandle gone = stage.at("host.kid");
    host.gotoAndStop(5);
    ClipHandle never = stage.at("host.nobody");
    const std::uint64_t revision = stage.revision();
    for (ClipHandle h : {gone, never, ClipHandle()}) {
        EXPECT_FALSE(h.present());
        h.gotoAndStop(2);
        h.gotoAndPlay("x");
        h.play();
        h.stop();
        h.nextFrame();
        h.prevFrame();
        h.hide();
        h.show();
        h.setColorTransform({});
        h.setText("text");
        h.on(clips::PointerEvent::Click, "k", [] { ADD_FAILURE() << "wired on an absent clip"; });
        stage.click(h.id());
        EXPECT_EQ(h.frame(), 0);
        EXPECT_EQ(h.frameCount(), 0);
        EXPECT_FALSE(h.playing());
        EXPECT_FALSE(h.visible());
        EXPECT_EQ(h.currentLabel(), "");
        EXPECT_EQ(h.text(), "");
        EXPECT_FALSE(h.at("kid").present());
    }
    EXPECT_EQ(stage.revision(), revision);
    EXPECT_EQ(host.frame(), 5);
    EXPECT_FALSE(stage.at("host.kid").present());
}

// A wheel brings "kid" in on frame 2 and takes it away on frame 3, as a
// backdrop that plays freely does: a renderer redraws only when the kid's
// subtree draws something while it is there.
struct ComingAndGoingCase {
    const char* name;
    int shapeOnFrame;     // of Kid's two frames; 0: none
    bool shapeInGrandkid;  // Kid holds a clip that draws a box
    bool redrawn;
};
void PrintTo(const ComingAndGoingCase& c, std::ostream* os) { *os << c.name; }

class ComingAndGoingTest : public ::testing::TestWithParam<ComingAndGoingCase> {};

TEST_P(ComingAndGoingTest, OnlyAChildThatDrawsChangesWhatIsDrawn) {
    const ComingAndGoingCase& c = GetParam();
    LibraryBuilder b;
    b.add("Root", 1);
    b.add("Wheel", 3);
    clips::Symbol& kid = b.add("Kid", 2);
    kid.startsStopped = true;
    clips::Element box;
    box.shape.w = box.shape.h = 10;
    if (c.shapeOnFrame) {
        box.firstFrame = box.lastFrame = c.shapeOnFrame;
        kid.elements.push_back(box);
    }
    b.add("Box", 1).elements.push_back(box);
    b.add("Holder", 1);
    b.place("Root", "Wheel", "wheel").place("Wheel", c.shapeInGrandkid ? "Holder" : "Kid", "kid", 2, 2);
    if (c.shapeInGrandkid) b.place("Holder", "Box", "box");
    Stage stage(b.finish("Root"));
    stage.start();
    const std::uint64_t revision = stage.revision();
    stage.tick();
    ASSERT_TRUE(stage.at("wheel.kid").present());
    EXPECT_EQ(stage.revision() != revision, c.redrawn) << "coming";
    const std::uint64_t whileThere = stage.revision();
    stage.tick();
    ASSERT_FALSE(stage.at("wheel.kid").present());
    EXPECT_EQ(stage.revision() != whileThere, c.redrawn) << "going";
    stage.tick();
    EXPECT_EQ(stage.at("wheel").frame(), 1);
    EXPECT_EQ(stage.revision() != revision, c.redrawn) << "round the loop";
}

INSTANTIATE_TEST_SUITE_P(Revision, ComingAndGoingTest,
                         ::testing::Values(ComingAndGoingCase{"EmptyFirstFrame", 2, false, false},
                                           ComingAndGoingCase{"NoArtAtAll", 0, false, false},
                                           ComingAndGoingCase{"ShapeOnItsFirstFrame", 1, false, true},
                                           ComingAndGoingCase{"ShapeInAGrandchild", 0, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- entering a frame -------------------------------------------------------

// Panel frame 2 brings in "a" (holding "inner") and "b" (holding "inner"):
// the whole subtree first, then deepest first in display order, then the panel.
class EnteringTest : public ::testing::Test {
protected:
    EnteringTest() : stage(library()) {
        for (const char* s : {"Panel", "A", "AInner", "B", "BInner"}) log.bindEveryFrame(stage, s);
    }
    static std::shared_ptr<const clips::Library> library() {
        LibraryBuilder b;
        b.add("Root", 1);
        b.add("Panel", 3).startsStopped = true;
        b.add("A", 2).startsStopped = true;
        b.add("AInner", 1);
        b.add("B", 2).startsStopped = true;
        b.add("BInner", 1);
        b.place("Root", "Panel", "panel").place("Panel", "A", "a", 2, 3).place("Panel", "B", "b", 2, 2);
        b.place("A", "AInner", "inner").place("B", "BInner", "inner");
        return b.finish("Root");
    }
    Stage stage;
    ActionLog log;
};

TEST_F(EnteringTest, NewChildrenActDeepestFirstThenTheFrame) {
    stage.start();
    log.clear();
    stage.at("panel").gotoAndStop(2);
    EXPECT_EQ(log.entries(), (Log{"AInner1", "A1", "BInner1", "B1", "Panel2"}));
    // Only new children act: "a" stays on into frame 3.
    log.clear();
    stage.at("panel").gotoAndStop(3);
    EXPECT_EQ(log.entries(), (Log{"Panel3"}));
}

TEST(Entering, StartEntersTheRootFrameTheSameWay) {
    LibraryBuilder b;
    b.add("Root", 1);
    b.add("A", 1);
    b.add("AInner", 1);
    b.place("Root", "A", "a").place("A", "AInner", "inner");
    Stage s(b.finish("Root"));
    ActionLog l;
    for (const char* name : {"Root", "A", "AInner"}) l.bindEveryFrame(s, name);
    s.start();
    EXPECT_EQ(l.entries(), (Log{"AInner1", "A1", "Root1"}));
}

TEST_F(EnteringTest, ParentsFrameActionAddressesTheChildrenItsFrameBringsIn) {
    log.bind(stage, "Panel", 2, [](ClipHandle self) {
        ASSERT_TRUE(self.at("a.inner").present());
        ASSERT_TRUE(self.at("b").present());
        self.at("b").gotoAndStop(2);
        self.at("a").hide();
    });
    stage.start();
    stage.at("panel").gotoAndStop(2);
    EXPECT_EQ(stage.at("panel.b").frame(), 2);
    EXPECT_FALSE(stage.at("panel.a").visible());
}

TEST_F(EnteringTest, ChildsFirstFrameActionAddressesASiblingMadeInTheSameFrame) {
    bool sawSibling = false;
    log.bind(stage, "A", 1, [&](ClipHandle self) {
        // "b" stands after "a" in display order, yet it and its subtree exist.
        ClipHandle b = self.stage()->at("panel.b");
        sawSibling = b.present() && b.at("inner").present();
        b.setColorTransform(clips::ColorTransform{.redOffset = 255});
    });
    stage.start();
    stage.at("panel").gotoAndStop(2);
    EXPECT_TRUE(sawSibling);
    ASSERT_TRUE(clipAt(stage, "panel.b").colorTransform());
    EXPECT_EQ(clipAt(stage, "panel.b").colorTransform()->redOffset, 255);
}

// A child's first-frame action that sends its parent elsewhere: the frame
// it is sent to runs its action once; the frame it was entering runs none.
TEST(Entering, ChildMovingTheRootOnStartRunsTheFrameItWasSentToOnce) {
    LibraryBuilder b;
    b.add("Root", 4);
    b.add("A", 1);
    b.place("Root", "A", "a", 1, 1);
    Stage s(b.finish("Root"));
    ActionLog l;
    l.bindEveryFrame(s, "Root");
    l.bind(s, "A", 1, [](ClipHandle self) { self.stage()->root().gotoAndStop(3); });
    s.start();
    EXPECT_EQ(l.entries(), (Log{"A1", "Root3"}));
    EXPECT_EQ(s.root().frame(), 3);
    EXPECT_FALSE(s.at("a").present());
}

TEST_F(EnteringTest, ChildMovingItsParentOnEnteringRunsTheFrameItWasSentToOnce) {
    log.bind(stage, "B", 1, [](ClipHandle self) { self.stage()->at("panel").gotoAndStop(3); });
    stage.start();
    log.clear();
    stage.at("panel").gotoAndStop(2);
    EXPECT_EQ(log.entries(), (Log{"AInner1", "A1", "BInner1", "B1", "Panel3"}));
    EXPECT_EQ(stage.at("panel").frame(), 3);
    EXPECT_FALSE(stage.at("panel.b").present());
}

}  // namespace
}  // namespace clipstest
