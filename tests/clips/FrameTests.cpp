// Go-to, play, step, labels and authored behaviour on a single timeline.

#include <gtest/gtest.h>

#include <ostream>

#include "tests/clips/Fixture.h"

namespace clipstest {
namespace {

using clips::ClipHandle;
using clips::Stage;
using Log = std::vector<std::string>;

// Reel: five frames, every frame's action noted; frame 4's action stops.
// All start stopped, so that each test plays only the clip it watches.
std::shared_ptr<const clips::Library> reelLibrary() {
    LibraryBuilder b;
    b.add("Root", 1);
    clips::Symbol& reel = b.add("Reel", 5);
    reel.labels = {{"end", 5}, {"intro", 1}, {"mid", 3}, {"hold", 4}};  // out of order on purpose
    reel.startsStopped = true;
    b.add("Loop", 3).startsStopped = true;
    b.add("Single", 1).startsStopped = true;
    // Actions are bound by symbol name, such as "Reel", while paths use the instance name, such as
    // "reel". The default span of 1 to 1 covers Root's one frame.
    b.place("Root", "Reel", "reel").place("Root", "Loop", "loop").place("Root", "Single", "single");
    return b.finish("Root");
}

// Binds the noted actions before the stage starts, and offers prepare to reach a known frame with
// an empty log. Loop and Single are bound beside Reel, so a stray action from another clip shows
// up when a test compares the log.
class ReelStage : public ::testing::Test {
protected:
    ReelStage() : stage(reelLibrary()) {
        for (const char* s : {"Reel", "Loop", "Single"}) log.bindEveryFrame(stage, s);
        // Replaces the plain action just bound to Reel's frame 4 rather than adding a second one,
        // which is why the cases below expect "Reel4" once.
        log.bind(stage, "Reel", 4, [](ClipHandle self) { self.stop(); });
        stage.start();
    }
    // Brings a clip to `frame`, playing or not, and forgets the actions that ran.
    ClipHandle prepare(std::string_view path, int frame, bool playing) {
        ClipHandle h = stage.at(path);
        // Play comes after the go-to because the action on Reel's frame 4 would undo a play given
        // before it. Moving to another frame runs that frame's action, so the log is cleared last.
        h.gotoAndStop(frame);
        if (playing) h.play();
        log.clear();
        return h;
    }
    Stage stage;
    ActionLog log;
};

// --- go-to ------------------------------------------------------------------

struct GotoCase {
    const char* name;
    int fromFrame;
    bool fromPlaying;
    std::function<void(ClipHandle)> go;
    int frame;
    bool playing;
    Log log;  // the actions that ran, then "caller" for the caller's next step
    // Tells a playing clip from a stopped one by its movement: from frame 2, a playing Reel shows
    // 3 after the tick and a stopped one still shows 2.
    int frameAfterTick;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GotoCase. Without it a failure prints the raw bytes of the case.
void PrintTo(const GotoCase& c, std::ostream* os) { *os << c.name; }

class GotoTest : public ReelStage, public ::testing::WithParamInterface<GotoCase> {};

// Compares the log before the stage ticks, so an action put off until the tick would be missing.
// The "caller" entry marks where go returned: {"Reel3", "caller"} means the action ran inside the
// call.
TEST_P(GotoTest, RunsTheEnteredFramesActionAtOnce) {
    const GotoCase& c = GetParam();
    ClipHandle reel = prepare("reel", c.fromFrame, c.fromPlaying);
    c.go(reel);
    log.note("caller");
    EXPECT_EQ(log.entries(), c.log);
    EXPECT_EQ(reel.frame(), c.frame);
    EXPECT_EQ(reel.playing(), c.playing);
    stage.tick();
    EXPECT_EQ(reel.frame(), c.frameAfterTick);
}

// StopInActionBeatsPlay goes from frame 1 to 4; entering 4 notes "Reel4" and calls stop, so the
// tick leaves the clip on 4. SameFramePlay asks for the 2 it already shows, so the log holds just
// "caller", yet the tick brings 3 because the clip now plays.
INSTANTIATE_TEST_SUITE_P(
    Goto, GotoTest,
    ::testing::Values(
        // Onto another frame: the action runs before the caller goes on.
        GotoCase{"StopByNumber", 1, false, [](ClipHandle h) { h.gotoAndStop(3); }, 3, false, {"Reel3", "caller"}, 3},
        GotoCase{"PlayByNumber", 1, false, [](ClipHandle h) { h.gotoAndPlay(2); }, 2, true, {"Reel2", "caller"}, 3},
        GotoCase{"StopByLabel", 1, true, [](ClipHandle h) { h.gotoAndStop("end"); }, 5, false, {"Reel5", "caller"}, 5},
        GotoCase{"PlayByLabel", 5, false, [](ClipHandle h) { h.gotoAndPlay("mid"); }, 3, true, {"Reel3", "caller"}, 4},
        GotoCase{"Backwards", 5, false, [](ClipHandle h) { h.gotoAndStop(1); }, 1, false, {"Reel1", "caller"}, 1},
        GotoCase{
            "StopInActionBeatsPlay", 1, true, [](ClipHandle h) { h.gotoAndPlay(4); }, 4, false, {"Reel4", "caller"}, 4},
        GotoCase{"StopInActionBeatsPlayByLabel",
                 1,
                 false,
                 [](ClipHandle h) { h.gotoAndPlay("hold"); },
                 4,
                 false,
                 {"Reel4", "caller"},
                 4},
        // Onto the frame shown: nothing runs; a play plays on from there.
        GotoCase{"SameFrameStop", 3, true, [](ClipHandle h) { h.gotoAndStop(3); }, 3, false, {"caller"}, 3},
        GotoCase{"SameFramePlay", 2, false, [](ClipHandle h) { h.gotoAndPlay(2); }, 2, true, {"caller"}, 3},
        GotoCase{"SameFramePlayByLabel", 3, false, [](ClipHandle h) { h.gotoAndPlay("mid"); }, 3, true, {"caller"}, 4},
        GotoCase{"SameFramePlayWhilePlaying", 2, true, [](ClipHandle h) { h.gotoAndPlay(2); }, 2, true, {"caller"}, 3},
        GotoCase{"SameFrameStopByLabel", 5, true, [](ClipHandle h) { h.gotoAndStop("end"); }, 5, false, {"caller"}, 5},
        GotoCase{"UnknownLabelDoesNothing",
                 2,
                 false,
                 [](ClipHandle h) { h.gotoAndPlay("nowhere"); },
                 2,
                 false,
                 {"caller"},
                 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Swaps in an action that notes before and after its own gotoAndPlay, so the log shows the
// nesting: the tick enters 2 and notes "Loop2", the go-to runs frame 3's action to its end, and
// the first action then goes on and reads frame 3.
TEST_F(ReelStage, GotoInsideAFrameActionRunsBeforeTheActionGoesOn) {
    stage.bindAction("Loop", 2, [this](ClipHandle self) {
        log.note("Loop2");
        self.gotoAndPlay(3);
        log.note("Loop2 sees frame " + std::to_string(self.frame()));
    });
    ClipHandle loop = prepare("loop", 1, true);
    stage.tick();
    EXPECT_EQ(log.entries(), (Log{"Loop2", "Loop3", "Loop2 sees frame 3"}));
    EXPECT_EQ(loop.frame(), 3);
    EXPECT_TRUE(loop.playing());
    // Having moved in this tick it went no further; the next tick moves it on.
    stage.tick();
    EXPECT_EQ(loop.frame(), 1);
}

// --- play -------------------------------------------------------------------

struct PlayCase {
    const char* name;
    const char* path;
    int fromFrame;
    bool fromPlaying;
    int ticks;
    int frame;
    Log log;
};
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class PlayTest : public ReelStage, public ::testing::WithParamInterface<PlayCase> {};

// The log shows what the frame alone cannot: after three ticks from 1, Loop is back on 1, and the
// entries "Loop2", "Loop3", "Loop1" prove that it went round instead of staying put.
TEST_P(PlayTest, AdvancesOneFramePerTick) {
    const PlayCase& c = GetParam();
    ClipHandle h = prepare(c.path, c.fromFrame, c.fromPlaying);
    for (int i = 0; i < c.ticks; ++i) stage.tick();
    EXPECT_EQ(h.frame(), c.frame);
    EXPECT_EQ(log.entries(), c.log);
}

// UntilAStopInAnAction enters 3 and then 4, where the action stops the clip, so the last two of
// its four ticks add nothing. Single plays for three ticks with an empty log, since going round on
// one frame does not count as entering it.
INSTANTIATE_TEST_SUITE_P(
    Play, PlayTest,
    ::testing::Values(PlayCase{"OneTick", "loop", 1, true, 1, 2, {"Loop2"}},
                      PlayCase{"EveryFrameEnteredRunsItsAction", "loop", 1, true, 2, 3, {"Loop2", "Loop3"}},
                      PlayCase{"PastTheLastFrameToFrameOne", "loop", 1, true, 3, 1, {"Loop2", "Loop3", "Loop1"}},
                      PlayCase{"FromTheLastFrame", "loop", 3, true, 2, 2, {"Loop1", "Loop2"}},
                      PlayCase{"StoppedStaysPut", "loop", 2, false, 3, 2, {}},
                      PlayCase{"SingleFrameEntersNothing", "single", 1, true, 3, 1, {}},
                      PlayCase{"UntilAStopInAnAction", "reel", 2, true, 4, 4, {"Reel3", "Reel4"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- step -------------------------------------------------------------------

struct StepCase {
    const char* name;
    int fromFrame;
    bool fromPlaying;
    bool forward;
    int frame;
    bool playing;
    Log log;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class StepTest : public ReelStage, public ::testing::WithParamInterface<StepCase> {};

// No tick is involved: the step itself must move the clip, run the entered frame's action and end
// the playing before it returns.
TEST_P(StepTest, MovesOneFrameAndStops) {
    const StepCase& c = GetParam();
    ClipHandle loop = prepare("loop", c.fromFrame, c.fromPlaying);
    c.forward ? loop.nextFrame() : loop.prevFrame();
    EXPECT_EQ(loop.frame(), c.frame);
    EXPECT_EQ(loop.playing(), c.playing);
    EXPECT_EQ(log.entries(), c.log);
}

// A step with nowhere to go changes nothing, the playing state included: on frame 3 of 3,
// nextFrame neither wraps to 1 nor stops a playing clip.
INSTANTIATE_TEST_SUITE_P(Step, StepTest,
                         ::testing::Values(StepCase{"ForwardWhilePlaying", 1, true, true, 2, false, {"Loop2"}},
                                           StepCase{"ForwardWhileStopped", 2, false, true, 3, false, {"Loop3"}},
                                           StepCase{"BackWhilePlaying", 3, true, false, 2, false, {"Loop2"}},
                                           StepCase{"BackToFrameOne", 2, false, false, 1, false, {"Loop1"}},
                                           StepCase{"ForwardOnLastFrameDoesNothing", 3, true, true, 3, true, {}},
                                           StepCase{"BackOnFrameOneDoesNothing", 1, true, false, 1, true, {}},
                                           StepCase{"ForwardOnLastStoppedDoesNothing", 3, false, true, 3, false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- labels -----------------------------------------------------------------

class LabelTest : public ReelStage, public ::testing::WithParamInterface<std::pair<int, const char*>> {};

// Reel lists "end" on 5 ahead of "intro" on 1, so the lookup cannot lean on the labels being in
// frame order.
TEST_P(LabelTest, IsTheLabelOnExactlyTheFrameShown) {
    auto [frame, label] = GetParam();
    ClipHandle reel = prepare("reel", frame, false);
    EXPECT_EQ(reel.currentLabel(), label);
}

// Frame 2 carries no label though "intro" stands before it.
INSTANTIATE_TEST_SUITE_P(Labels, LabelTest,
                         ::testing::Values(std::pair{1, "intro"}, std::pair{2, ""}, std::pair{3, "mid"},
                                           std::pair{4, "hold"}, std::pair{5, "end"}));

// A path with no clip yields a handle that still answers with an empty label, so reading one needs
// no check for presence first.
TEST_F(ReelStage, ClipWithoutLabelsAndAbsentClipHaveNoLabel) {
    EXPECT_EQ(stage.at("loop").currentLabel(), "");
    EXPECT_EQ(stage.at("nothing").currentLabel(), "");
}

// --- authored behaviour -----------------------------------------------------

// Marked to start stopped, with authored stops, and with no actions at all;
// "late" comes in on host frame 2, at the first tick.
std::shared_ptr<const clips::Library> authoredLibrary() {
    LibraryBuilder b;
    b.add("Root", 1);
    b.add("Held", 3).startsStopped = true;
    b.add("Hover", 4).authoredStops = {3};
    b.add("Message", 3).authoredStops = {1};
    b.add("Plain", 3);
    // Stops Host on 3 so that "late", placed on frames 2 to 3, stays up. Without the stop, Host
    // would wrap to frame 1 at the third tick and leave that span.
    b.add("Host", 3).authoredStops = {3};
    b.place("Root", "Held", "held").place("Root", "Hover", "hover").place("Root", "Message", "message");
    b.place("Root", "Plain", "plain").place("Root", "Host", "host").place("Host", "Plain", "late", 2, 3);
    return b.finish("Root");
}

struct AuthoredCase {
    const char* name;
    const char* path;
    std::function<void(ClipHandle)> before;
    int ticks;
    int frame;
    bool playing;
};
void PrintTo(const AuthoredCase& c, std::ostream* os) { *os << c.name; }

class AuthoredTest : public ::testing::TestWithParam<AuthoredCase> {};

TEST_P(AuthoredTest, PlaysAsAuthored) {
    const AuthoredCase& c = GetParam();
    Stage stage(authoredLibrary());
    stage.start();
    // Cases that merely watch the clip leave this empty, and calling an empty std::function
    // throws.
    if (c.before) c.before(stage.at(c.path));
    for (int i = 0; i < c.ticks; ++i) stage.tick();
    // Looked up after the ticks because "host.late" is not there until the first one.
    ClipHandle h = stage.at(c.path);
    ASSERT_TRUE(h.present());
    EXPECT_EQ(h.frame(), c.frame);
    EXPECT_EQ(h.playing(), c.playing);
}

// For "host.late", tick 1 moves Host to 2 and the clip comes in on its own frame 1; ticks 2 and 3
// take it to 2 and 3 while Host rests on its stop. Hover enters 2, then 3, and holds there for the
// other three of five ticks.
INSTANTIATE_TEST_SUITE_P(
    Authored, AuthoredTest,
    ::testing::Values(AuthoredCase{"MarkedStartsStopped", "held", {}, 2, 1, false},
                      AuthoredCase{"MarkedPlaysWhenTold", "held", [](ClipHandle h) { h.play(); }, 1, 2, true},
                      AuthoredCase{"BeforeAnAuthoredStop", "hover", {}, 1, 2, true},
                      AuthoredCase{"AtAnAuthoredStop", "hover", {}, 2, 3, false},
                      AuthoredCase{"StaysAtAnAuthoredStop", "hover", {}, 5, 3, false},
                      AuthoredCase{"AuthoredStopBeatsGotoAndPlay", "hover", [](ClipHandle h) { h.gotoAndPlay(3); }, 0,
                                   3, false},
                      AuthoredCase{"PlayOnFromAnAuthoredStop", "hover",
                                   [](ClipHandle h) {
                                       // An authored stop acts on entering its frame, so a play
                                       // given afterwards holds and the tick goes on to 4. With
                                       // gotoAndPlay(3) the play is asked for before the stop
                                       // acts, and the clip ends stopped.
                                       h.gotoAndStop(3);
                                       h.play();
                                   },
                                   1, 4, true},
                      AuthoredCase{"AuthoredStopOnFrameOneHoldsFromTheStart", "message", {}, 2, 1, false},
                      AuthoredCase{"NoActionsPlaysFromTheStart", "plain", {}, 1, 2, true},
                      AuthoredCase{"NoActionsLoops", "plain", {}, 3, 1, true},
                      AuthoredCase{"NoActionsComingInLaterEntersOnFrameOne", "host.late", {}, 1, 1, true},
                      AuthoredCase{"NoActionsComingInLaterPlaysFromTheNextTick", "host.late", {}, 2, 2, true},
                      AuthoredCase{"NoActionsComingInLaterKeepsPlaying", "host.late", {}, 3, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Buttons show a state frame; only a timeline plays.
TEST(ButtonFrames, GotoAndPlayShowsTheFrameButNeverPlays) {
    LibraryBuilder b;
    b.add("Root", 1);
    b.add("Button", 3, clips::SymbolKind::Button);
    b.place("Root", "Button", "button");
    Stage stage(b.finish("Root"));
    stage.start();
    ClipHandle button = stage.at("button");
    EXPECT_FALSE(button.playing());
    button.gotoAndPlay(2);
    EXPECT_EQ(button.frame(), 2);
    EXPECT_FALSE(button.playing());
    // The second way to ask for playing, after gotoAndPlay. A clip of three frames would show 3
    // after this tick; the button stays on 2.
    button.play();
    stage.tick();
    EXPECT_EQ(button.frame(), 2);
    EXPECT_FALSE(button.playing());
}

}  // namespace
}  // namespace clipstest
