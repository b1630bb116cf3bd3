// What the sections' content does by itself, with none of the course's
// code bound: hover runs that end on their stops, a message that loops, a
// backdrop that shows only while held, an exit that arrives when wired.

#include <gtest/gtest.h>

#include <memory>

#include "SectionsFixture.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "platform/clips/Stage.h"

namespace {

namespace L = content::layout;
namespace N = content::names;

class ContentMotion : public ::testing::Test {
protected:
    ContentMotion() : stage(std::make_shared<const clips::Library>(sections::library())) { stage.start(); }
    void tick(int n) {
        for (int i = 0; i < n; ++i) stage.tick();
    }
    // The section's exit clip has no name; it is the menu's unnamed child.
    clips::ClipHandle exitClip() {
        const clips::Clip* menu = stage.at(N::grammarMenu).get();
        if (menu)
            for (const auto& child : menu->children())
                if (child->instanceName().empty()) return stage.handleOf(*child);
        return {};
    }
    clips::Stage stage;
};

TEST_F(ContentMotion, CloseControlsRunOneHalfOfTheirHoverPerPlay) {
    stage.at(N::quizPanel).gotoAndStop(L::quiz::open);
    stage.at(N::recorderPanel).gotoAndStop(L::recorder::open);
    stage.at(N::grammarMenu).gotoAndStop(L::menu::open);
    exitClip().gotoAndStop(L::exitClip::stop);
    for (std::string_view path : {N::quizExit, N::recorderExit, N::grammarExit}) {
        SCOPED_TRACE(std::string(path));
        auto exit = stage.at(path);
        ASSERT_TRUE(exit.present());
        EXPECT_EQ(exit.frame(), 1);
        EXPECT_FALSE(exit.playing());
        exit.play();
        tick(20);
        EXPECT_EQ(exit.frame(), 6) << "pointer enter: the hover-in half";
        EXPECT_FALSE(exit.playing());
        exit.play();
        tick(20);
        EXPECT_EQ(exit.frame(), 1) << "pointer leave: back out and at rest";
        EXPECT_FALSE(exit.playing());
    }
}

TEST_F(ContentMotion, TabHoverRunsEndOnTheirStops) {
    stage.at(N::grammarMenu).gotoAndStop(L::menu::open);
    for (const auto& tab : L::tabs) {
        SCOPED_TRACE("tab " + std::to_string(tab.number));
        auto hover = stage.at(N::tab(tab.number) + "." + std::string(tab.caption) + "." + std::string(tab.hoverClip));
        ASSERT_TRUE(hover.present());
        EXPECT_FALSE(hover.playing());
        hover.gotoAndPlay(tab.hoverIn);
        tick(30);
        EXPECT_EQ(hover.frame(), L::tab::hoverOutFrame - 1);
        EXPECT_FALSE(hover.playing());
        hover.gotoAndPlay(tab.hoverOut);
        tick(30);
        EXPECT_EQ(hover.frame(), L::tab::hoverFrames);
        EXPECT_FALSE(hover.playing());
    }
}

TEST_F(ContentMotion, BusyMessagesLoopUntilStopped) {
    stage.at(N::recorderPanel).gotoAndStop(L::recorder::open);
    for (std::string_view path : {N::recordMessage, N::playTakeMessage}) {
        auto message = stage.at(path);
        ASSERT_TRUE(message.present()) << path;
        EXPECT_FALSE(message.playing()) << path << " rests until the recorder starts it";
        message.gotoAndPlay(2);
        tick(95);
        EXPECT_TRUE(message.playing()) << path;
        EXPECT_EQ(message.frame(), (2 - 1 + 95) % 30 + 1) << path;
    }
}

TEST_F(ContentMotion, ExitArrivesOnTheMenusFrame44) {
    auto menu = stage.at(N::grammarMenu);
    menu.gotoAndPlay(L::menu::openingFirst);
    // The exit clip is made on the menu's frame 2 on its own frame 1.
    tick(L::exitClip::wire - 2);
    EXPECT_EQ(menu.frame(), L::exitClip::wire);
    EXPECT_EQ(exitClip().frame(), L::exitClip::wire - 1);
    EXPECT_FALSE(stage.at(N::grammarExit).present());
    tick(1);
    EXPECT_TRUE(stage.at(N::grammarExit).present());
}

// Playing freely over the main screen, the backdrop must never get past
// the empty first frame of what it shows; held on frame 2 it fades in and
// its drift plays on.
TEST_F(ContentMotion, BackdropShowsOnlyWhileHeld) {
    const std::string background(N::grammarBackdrop);
    for (int i = 0; i < 2 * L::backgroundFrames; ++i) {
        tick(1);
        auto shown = stage.at(background + ".*");
        if (shown.present()) {
            EXPECT_EQ(shown.frame(), 1) << "tick " << i;
        }
        EXPECT_FALSE(stage.at(background + ".*.*").present()) << "tick " << i;
    }
    if (stage.at(background).frame() == 2) tick(1);
    stage.at(background).gotoAndStop(2);
    tick(40);
    auto shown = stage.at(background + ".*");
    ASSERT_TRUE(shown.present());
    EXPECT_FALSE(shown.playing());
    auto drift = stage.at(background + ".*.*");
    ASSERT_TRUE(drift.present());
    EXPECT_TRUE(drift.playing());
}

}  // namespace
