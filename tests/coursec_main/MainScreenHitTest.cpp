// The main screen through the renderer's hit testing, as a finger finds it:
// a tap on the middle of each control reaches that control, on the main
// screen and with the pause selector and swatches shown; with the about
// panel open only the panel answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuiltMainScreen.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "platform/clips/Stage.h"
#include "platform/render/ArtCache.h"
#include "platform/render/HitTester.h"
#include "tools/coursec/builders/MainScreenControls.h"

namespace mainscreen_test {
namespace {

namespace N = content::names;
namespace L = content::layout;

class MainScreenHits : public ::testing::Test {
protected:
    void SetUp() override {
        stage.start();
        for (int f = 1; f < L::root::mainScreen; ++f) stage.tick();
        // What the course's code does on the way: the root rests on the
        // main screen, the panels rest closed, the lesson menu stops.
        stage.root().stop();
        stage.at(N::aboutPanel).gotoAndStop(L::about::rest);
        stage.at(N::lessonMenu).stop();
        // The looks that lie over controls let the pointer through.
        stage.at(N::playLook).setTakesPointer(false);
        stage.at(N::lessonMark).setTakesPointer(false);
    }

    // The path of whatever a tap at the middle of the clip at `path` finds.
    std::string tapMiddleOf(const std::string& path) {
        auto handle = stage.at(path);
        EXPECT_TRUE(handle.present()) << path;
        if (!handle.present()) return {};
        auto b = hitBounds(stage.library(), handle.get()->symbolIndex(), handle.frame());
        EXPECT_TRUE(b) << path;
        if (!b) return {};
        const render::Point local{(b->x0 + b->x1) / 2, (b->y0 + b->y1) / 2};
        return tapAt(designPoint(*handle.get(), local));
    }

    std::string tapAt(render::Point p) {
        const clips::Clip* hit = hits.clipAt(p);
        return hit ? stage.pathOf(*hit) : std::string("nothing");
    }

    // Where a point of a clip's own space lies on the screen.
    static render::Point designPoint(const clips::Clip& clip, render::Point local) {
        render::Point p = local;
        for (const clips::Clip* c = &clip; c->parent(); c = c->parent()) {
            const auto at = c->placement();
            p = {at.x + p.x * at.scaleX, at.y + p.y * at.scaleY};
        }
        return p;
    }

    static bool within(const std::string& hit, const std::string& control) {
        return hit == control || hit.rfind(control + ".", 0) == 0;
    }

    clips::Stage stage{built().library};
    render::ArtCache cache;
    render::HitTester hits{stage, cache};
};

std::vector<std::string> controls() {
    std::vector<std::string> paths;
    for (std::string_view c : {N::grammarDoor,        N::quizDoor,           N::vocabularyDoor,
                               N::recorderDoor,       N::playButton,         N::stopButton,
                               N::pauseButton,        N::nextSentenceButton, N::previousSentenceButton,
                               N::timerToggle,        N::timerForward,       N::timerBack,
                               N::previousLessonPage, N::nextLessonPage,     N::swatchToggle,
                               N::orangeSwatch,       N::whiteSwatch,        N::blueSwatch,
                               N::textToggle,         N::aboutButton,        N::facebookButton,
                               N::websiteButton,      N::quitButton,         N::volumeSlider,
                               N::musicSwitch})
        paths.emplace_back(c);
    for (int k = 1; k <= 5; ++k) paths.push_back(N::lessonItem(k));
    return paths;
}

TEST_F(MainScreenHits, ATapOnEachControlReachesIt) {
    for (const auto& path : controls()) EXPECT_PRED2(within, tapMiddleOf(path), path);
}

TEST_F(MainScreenHits, TheListsSecondPageAnswersForLessonsSixToTen) {
    stage.at(N::lessonList).gotoAndStop(2);
    for (int k = 6; k <= 10; ++k) EXPECT_PRED2(within, tapMiddleOf(N::lessonItem(k)), N::lessonItem(k));
}

TEST_F(MainScreenHits, TheOpenAboutPanelTakesEveryTap) {
    stage.at(N::aboutPanel).gotoAndStop(L::about::open);
    EXPECT_PRED2(within, tapMiddleOf(std::string(N::aboutPanelExit)), std::string(N::aboutPanelExit));
    for (const auto& path : controls()) {
        const std::string hit = tapMiddleOf(path);
        EXPECT_PRED2(within, hit, std::string(N::aboutPanel)) << "a tap meant for " << path;
    }
}

}  // namespace
}  // namespace mainscreen_test
