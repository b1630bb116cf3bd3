// Frame actions that go to frames whose actions go on: the chain is bounded.

#include <gtest/gtest.h>

#include <ostream>

#include "tests/clips/Fixture.h"

namespace clipstest {
namespace {

using clips::ClipHandle;
using clips::Stage;

int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Bounce frame 2 goes to 3 and frame 3 back to 2, forever. Fork does that
// twice over, by way of frame 1, so that an unbounded or leaky bound would
// take 2^64 steps rather than loop.
struct LoopCase {
    const char* name;
    bool forking;
    std::function<void(Stage&, ClipHandle)> trigger;
};
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class EndlessChain : public ::testing::TestWithParam<LoopCase> {};

TEST_P(EndlessChain, StopsAtTheBoundAndSaysSoOnce) {
    const LoopCase& c = GetParam();
    LibraryBuilder b;
    b.add("Root", 1);
    b.add("Bounce", 3).startsStopped = true;
    b.place("Root", "Bounce", "bounce");
    Stage stage(b.finish("Root"));
    int actions = 0;
    for (int frame : {2, 3}) {
        const int other = 5 - frame;
        stage.bindAction("Bounce", frame, [&actions, other, forking = c.forking](ClipHandle self) {
            ++actions;
            self.gotoAndStop(other);
            if (!forking) return;
            self.gotoAndStop(1);
            self.gotoAndStop(other);
        });
    }
    stage.start();
    ClipHandle bounce = stage.at("bounce");
    ::testing::internal::CaptureStderr();
    c.trigger(stage, bounce);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(said, "\n"), 1) << said;
    EXPECT_NE(said.find(std::to_string(Stage::maxGotoDepth)), std::string::npos) << said;
    // One action per go-to let through, plus the one a tick or a step entered.
    EXPECT_GE(actions, Stage::maxGotoDepth);
    EXPECT_LE(actions, Stage::maxGotoDepth + 1);
    // The stage goes on working, and a later chain is bounded the same way.
    bounce.gotoAndStop(1);
    EXPECT_EQ(bounce.frame(), 1);
    actions = 0;
    ::testing::internal::CaptureStderr();
    bounce.gotoAndStop(2);
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(actions, Stage::maxGotoDepth);
}

INSTANTIATE_TEST_SUITE_P(
    Nesting, EndlessChain,
    ::testing::Values(LoopCase{"GotoFromOutside", false, [](Stage&, ClipHandle h) { h.gotoAndStop(2); }},
                      LoopCase{"GotoAndPlay", false, [](Stage&, ClipHandle h) { h.gotoAndPlay(3); }},
                      LoopCase{"Step", false, [](Stage&, ClipHandle h) { h.nextFrame(); }},
                      LoopCase{"Tick", false,
                               [](Stage& s, ClipHandle h) {
                                   h.play();
                                   s.tick();
                               }},
                      LoopCase{"ForkingGoto", true, [](Stage&, ClipHandle h) { h.gotoAndStop(2); }},
                      LoopCase{"ForkingTick", true,
                               [](Stage& s, ClipHandle h) {
                                   h.play();
                                   s.tick();
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// Chains well inside the bound run to the end, however many there are.
TEST(Nesting, DeepButBoundedChainsRunWhole) {
    LibraryBuilder b;
    b.add("Root", 1);
    b.add("Ladder", Stage::maxGotoDepth).startsStopped = true;
    b.place("Root", "Ladder", "ladder");
    Stage stage(b.finish("Root"));
    for (int f = 2; f < Stage::maxGotoDepth; ++f)
        stage.bindAction("Ladder", f, [](ClipHandle self) { self.nextFrame(); });
    stage.start();
    ::testing::internal::CaptureStderr();
    for (int round = 0; round < 3; ++round) {
        stage.at("ladder").gotoAndStop(1);
        stage.at("ladder").gotoAndStop(2);
        EXPECT_EQ(stage.at("ladder").frame(), Stage::maxGotoDepth);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace clipstest
