// Who advances in a tick, and in which order.

#include <gtest/gtest.h>

#include "tests/clips/Fixture.h"

namespace clipstest {
namespace {

using clips::ClipHandle;
using clips::Stage;
using Log = std::vector<std::string>;

// In display order: "before" (stopped), "lead" (holding "inner"), "runner",
// "after" (stopped). Every frame of every one is noted.
class TickOrder : public ::testing::Test {
protected:
    TickOrder() : stage(library()) {
        for (const char* s : {"Lead", "Inner", "Runner", "Idle"}) log.bindEveryFrame(stage, s);
    }
    static std::shared_ptr<const clips::Library> library() {
        LibraryBuilder b;
        b.add("Root", 1);
        b.add("Lead", 3);
        b.add("Inner", 3);
        b.add("Runner", 5);
        b.add("Idle", 5).startsStopped = true;
        b.place("Root", "Idle", "before").place("Root", "Lead", "lead").place("Root", "Runner", "runner");
        b.place("Root", "Idle", "after").place("Lead", "Inner", "inner", 1, 3);
        return b.finish("Root");
    }
    void startFresh() {
        stage.start();
        log.clear();
    }
    Stage stage;
    ActionLog log;
};

TEST_F(TickOrder, ParentBeforeChildrenInDisplayOrder) {
    startFresh();
    stage.tick();
    EXPECT_EQ(log.entries(), (Log{"Lead2", "Inner2", "Runner2"}));
}

TEST_F(TickOrder, ClipStartedDuringATickAdvancesFromTheNextTick) {
    // Started from an action before and after their own turn would come.
    log.bind(stage, "Lead", 2, [](ClipHandle self) {
        self.stage()->at("before").play();
        self.stage()->at("after").gotoAndPlay(2);
    });
    startFresh();
    stage.tick();
    EXPECT_EQ(stage.at("before").frame(), 1);
    EXPECT_EQ(stage.at("after").frame(), 2);
    EXPECT_TRUE(stage.at("before").playing());
    stage.tick();
    EXPECT_EQ(stage.at("before").frame(), 2);
    EXPECT_EQ(stage.at("after").frame(), 3);
}

TEST_F(TickOrder, ClipMovedEarlierInTheTickDoesNotAdvanceAgain) {
    log.bind(stage, "Lead", 2, [](ClipHandle self) {
        self.at("inner").gotoAndPlay(3);
        self.stage()->at("runner").gotoAndPlay(4);
    });
    startFresh();
    stage.tick();
    EXPECT_EQ(stage.at("lead.inner").frame(), 3);
    EXPECT_EQ(stage.at("runner").frame(), 4);
    EXPECT_EQ(log.entries(), (Log{"Lead2", "Inner3", "Runner4"}));
    stage.tick();
    EXPECT_EQ(stage.at("lead.inner").frame(), 1);
    EXPECT_EQ(stage.at("runner").frame(), 5);
}

TEST_F(TickOrder, ClipStoppedBeforeItsTurnStaysPut) {
    log.bind(stage, "Lead", 2, [](ClipHandle self) { self.stage()->at("runner").stop(); });
    startFresh();
    stage.tick();
    EXPECT_EQ(stage.at("runner").frame(), 1);
    EXPECT_EQ(log.entries(), (Log{"Lead2", "Inner2"}));
}

TEST_F(TickOrder, ClipMovingItselfInItsOwnTurnMovesOnce) {
    log.bind(stage, "Runner", 2, [](ClipHandle self) { self.gotoAndPlay(4); });
    startFresh();
    stage.tick();
    EXPECT_EQ(stage.at("runner").frame(), 4);
    stage.tick();
    EXPECT_EQ(stage.at("runner").frame(), 5);
}

// A go-to from outside the tick (a click between frames) does not hold the
// clip back in the tick that follows.
TEST_F(TickOrder, GotoBetweenTicksAdvancesInTheNextTick) {
    startFresh();
    stage.tick();
    stage.at("runner").gotoAndPlay(4);
    stage.at("before").gotoAndPlay(3);
    stage.tick();
    EXPECT_EQ(stage.at("runner").frame(), 5);
    EXPECT_EQ(stage.at("before").frame(), 4);
}

// The subtree a parent's new frame brings in during a tick starts in the next.
TEST(TickOrderChildren, ChildMadeDuringATickAdvancesFromTheNextTick) {
    LibraryBuilder b;
    b.add("Root", 1);
    b.add("Host", 2).authoredStops = {2};
    b.add("Kid", 3);
    b.place("Root", "Host", "host").place("Host", "Kid", "kid", 2, 2);
    Stage stage(b.finish("Root"));
    stage.start();
    stage.tick();
    EXPECT_EQ(stage.at("host.kid").frame(), 1);
    stage.tick();
    EXPECT_EQ(stage.at("host.kid").frame(), 2);
}

// A tick looks for playing clips only in subtrees that hold some, so what it
// knows of each subtree must follow every start, stop, removal and remaking
// below a parent that does not play itself.
TEST(TickOrderChildren, PlayingClipsBelowStoppedParentsAdvanceAndAreHeardThroughComingAndGoing) {
    LibraryBuilder b;
    b.add("Root", 1);
    b.add("Host", 2).startsStopped = true;
    b.add("Kid", 9).startsStopped = true;
    const int hum = b.addSound("hum", 100000);
    b.add("Deep", 9).sounds.push_back({hum, 1, 9});
    b.place("Root", "Host", "host").place("Host", "Kid", "kid", 1, 1).place("Kid", "Deep", "deep", 1, 9);
    Stage stage(b.finish("Root"));
    stage.start();
    const auto heard = [&] { return stage.heardSounds().size(); };
    stage.tick();
    EXPECT_EQ(stage.at("host.kid.deep").frame(), 2);
    EXPECT_EQ(heard(), 1u);
    stage.at("host.kid").play();
    stage.at("host.kid.deep").stop();
    stage.tick();
    EXPECT_EQ(stage.at("host.kid").frame(), 2);
    EXPECT_EQ(stage.at("host.kid.deep").frame(), 2);
    EXPECT_EQ(heard(), 0u);
    stage.at("host.kid.deep").play();
    // The host's frame 2 takes the kid away with the deep clip playing in it.
    stage.at("host").nextFrame();
    stage.tick();
    EXPECT_FALSE(stage.at("host.kid").present());
    EXPECT_EQ(heard(), 0u);
    // Made again on frame 1: the kid stopped as its symbol starts, the deep
    // clip playing.
    stage.at("host").prevFrame();
    stage.tick();
    EXPECT_EQ(stage.at("host.kid").frame(), 1);
    EXPECT_EQ(stage.at("host.kid.deep").frame(), 2);
    EXPECT_EQ(heard(), 1u);
    stage.at("host.kid.deep").gotoAndStop(5);
    stage.tick();
    EXPECT_EQ(stage.at("host.kid.deep").frame(), 5);
    EXPECT_EQ(heard(), 0u);
    stage.at("host.kid.deep").gotoAndPlay(7);
    stage.tick();
    EXPECT_EQ(stage.at("host.kid.deep").frame(), 8);
    EXPECT_EQ(heard(), 1u);
}

}  // namespace
}  // namespace clipstest
