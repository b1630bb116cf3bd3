// The main screen's clip tree: where each control is and from when, what
// a learner can touch, and the frame layouts the course's code stands on.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BuiltMainScreen.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "content/TreeCheck.h"
#include "platform/clips/Stage.h"
#include "tools/coursec/builders/Geometry.h"
#include "tools/coursec/builders/MainScreenControls.h"

namespace mainscreen_test {
namespace {

namespace N = content::names;
namespace L = content::layout;
using clips::SymbolKind;

// One expected control of the root: the name it is looked up by, the root frame its element starts
// on, and the kind its symbol must have. The name is a view, so the text behind it has to outlive
// the static table below.
struct Control {
    std::string_view name;
    int wiredOn;
    SymbolKind kind;
};

const std::vector<Control>& rootControls() {
    // Built on the first call and shared by reference afterwards. A row added here is at once held
    // to the frame, touch size, overlap and depth checks in the tests below, so a control that
    // breaks one of them fails there and not here.
    static const std::vector<Control> controls = {
        {N::grammarDoor, 1, SymbolKind::Clip},
        {N::facebookButton, 1, SymbolKind::Button},
        {N::aboutButton, 1, SymbolKind::Button},
        {N::playButton, 1, SymbolKind::Button},
        {N::stopButton, 1, SymbolKind::Button},
        {N::pauseButton, 1, SymbolKind::Button},
        {N::nextSentenceButton, 1, SymbolKind::Button},
        {N::previousSentenceButton, 1, SymbolKind::Button},
        {N::timerToggle, 1, SymbolKind::Clip},
        {N::previousLessonPage, 1, SymbolKind::Button},
        {N::nextLessonPage, 1, SymbolKind::Button},
        {N::quitButton, 1, SymbolKind::Clip},
        {N::orangeSwatch, 1, SymbolKind::Clip},
        {N::blueSwatch, 1, SymbolKind::Clip},
        {N::whiteSwatch, 1, SymbolKind::Clip},
        {N::swatchToggle, 1, SymbolKind::Button},
        {N::timerForward, 1, SymbolKind::Clip},
        {N::timerBack, 1, SymbolKind::Clip},
        {N::quizDoor, L::root::wireQuiz, SymbolKind::Clip},
        {N::textToggle, L::root::wireText, SymbolKind::Button},
        {N::vocabularyDoor, L::root::wireVocabulary, SymbolKind::Clip},
        {N::recorderDoor, L::root::wireRecord, SymbolKind::Clip},
        {N::websiteButton, L::root::mainScreen, SymbolKind::Button},
    };
    return controls;
}

// Every control a finger can land on, by path.
std::vector<std::string> touchTargets() {
    // Strings and not views, because lessonItem makes its path on the spot and a view of it would
    // dangle. The list comes to 23 root controls, 10 lesson items and 3 controls that sit inside
    // other clips.
    std::vector<std::string> paths;
    for (const auto& c : rootControls()) paths.emplace_back(c.name);
    for (int k = 1; k <= 10; ++k) paths.push_back(N::lessonItem(k));
    paths.emplace_back(N::aboutPanelExit);
    paths.emplace_back(N::volumeSlider);
    paths.emplace_back(N::musicSwitch);
    return paths;
}

TEST(MainScreenTree, EveryControlIsOnTheRootFromItsWiringFrameToTheMainScreen) {
    const auto& lib = *built().library;
    EXPECT_EQ(lib.symbols[lib.rootSymbol].frameCount, L::root::frames);
    // The first frame has to match exactly, not just be early enough. The website button is the
    // short case: it is wired on the main screen and ends there, so its element lives for that one
    // frame.
    for (const auto& c : rootControls()) {
        SCOPED_TRACE(std::string(c.name));
        const auto& e = elementAt(lib, c.name);
        EXPECT_EQ(e.firstFrame, c.wiredOn);
        EXPECT_EQ(e.lastFrame, L::root::mainScreen);
        const auto& s = symbolAt(lib, c.name);
        EXPECT_EQ(s.kind, c.kind);
        // Only symbols of kind Button are held to three frames. Controls of kind Clip carry hover
        // runs of their own length, such as the grammar door, which the hover test plays to frame
        // 6 and back.
        if (c.kind == SymbolKind::Button) {
            EXPECT_EQ(s.frameCount, 3) << "up, over and down";
        }
    }
    // These clips are not in the control table, but they too must span the whole root timeline. A
    // later first frame would leave their names unresolved during the opening.
    for (std::string_view clip :
         {N::music, N::aboutPanel, N::volumeControl, N::sentenceStrip, N::speakerPictures, N::lessonTitle,
          N::lessonHeading, N::timerSelector, N::lessonList, N::vocabularyPanel, N::grammarSection, N::quizPanel,
          N::recorderPanel, N::rootL1, N::tracks[0], N::tracks[1], N::tracks[2], N::tracks[3]}) {
        const auto& e = elementAt(lib, clip);
        EXPECT_EQ(e.firstFrame, 1) << clip;
        EXPECT_EQ(e.lastFrame, L::root::mainScreen) << clip;
    }
    EXPECT_EQ(symbolAt(lib, N::volumeSlider).kind, SymbolKind::Slider);
    EXPECT_TRUE(lib.symbols[lib.rootSymbol].authoredStops.empty()) << "the root's frames are the course's code";
}

TEST(MainScreenTree, EveryTouchTargetIsAtLeast48Square) {
    const auto& lib = *built().library;
    for (const auto& path : touchTargets()) {
        // The path is followed through the library alone, with no stage running, so the test also
        // reaches controls whose parent shows them later, such as the about panel's exit. A path
        // that does not resolve ends the test, and the targets after it go unchecked.
        auto placed = content::resolveStatic(lib, path);
        ASSERT_TRUE(placed) << path;
        // Frame 1 is the look a control has at rest, so a target may not reach 48 only by its
        // hover look. The symbol is measured on its own: the scale a parent places it at does not
        // enter.
        auto b = hitBounds(lib, placed->symbol, 1);
        ASSERT_TRUE(b) << path << " draws nothing to touch on its first frame";
        EXPECT_GE(b->w(), 48) << path;
        EXPECT_GE(b->h(), 48) << path;
    }
}

// On the main screen every root control stands still, fully opaque, inside
// the design area, and no two of them share a spot.
TEST(MainScreenTree, ControlsOnTheMainScreenAreInPlaceAndApart) {
    const auto& lib = *built().library;
    const int main = L::root::mainScreen;
    std::vector<std::pair<std::string, Bounds>> placed;
    for (const auto& c : rootControls()) placed.emplace_back(c.name, *placedBounds(lib, elementAt(lib, c.name), main));
    // The timer selector and the volume control are missing from the control table but take up
    // room on the screen, so they are added by hand for the overlap check.
    placed.emplace_back(N::timerSelector, *placedBounds(lib, elementAt(lib, N::timerSelector), main));
    placed.emplace_back(N::volumeControl, *placedBounds(lib, elementAt(lib, N::volumeControl), main));
    // The list's box comes from the builders' geometry, turned from origin and size into two
    // corners. Measuring what it draws would not do: its menu holds the lessons of other pages
    // too, and a clip rectangle hides those.
    const auto& list = coursec::geometry::lessonList;
    placed.emplace_back(N::lessonList, Bounds{list.x, list.y, list.x + list.w, list.y + list.h});
    // The limits are inclusive, so a control may touch the edge of the design area but not cross
    // it.
    for (const auto& [name, b] : placed) {
        EXPECT_GE(b.x0, 0) << name;
        EXPECT_GE(b.y0, 0) << name;
        EXPECT_LE(b.x1, L::designWidth) << name;
        EXPECT_LE(b.y1, L::designHeight) << name;
    }
    // Starting j after i compares each pair once and keeps a box from being tested against itself.
    // With 26 boxes that makes 325 pairs.
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(placed[i].second.overlaps(placed[j].second)) << placed[i].first << " and " << placed[j].first;
    for (const auto& e : lib.symbols[lib.rootSymbol].elements) {
        // Shapes drawn straight on the root and children that end before the main screen are
        // passed over; only what is still there on that frame has to be at rest.
        if (e.kind != clips::Element::Kind::Child || e.lastFrame < main) continue;
        const auto still = clips::placementAt(e, main);
        // Equal placements on the last two frames mean the motion has ended one frame before the
        // main screen. A move that lands exactly on the main screen frame fails.
        EXPECT_EQ(clips::placementAt(e, main - 1), still) << e.instanceName << " still moves into the main screen";
        EXPECT_EQ(still.alpha, 1) << e.instanceName;
    }
}

// Sentence 1 starts with the course: its strip and its speaker are in
// place and fully shown from the first frames on, and the opening's name
// and welcome keep clear of them.
TEST(MainScreenTree, TheFirstSentenceIsOnScreenFromTheStart) {
    const auto& lib = *built().library;
    for (std::string_view clip : {N::sentenceStrip, N::speakerPictures}) {
        SCOPED_TRACE(std::string(clip));
        const auto& e = elementAt(lib, clip);
        EXPECT_EQ(e.firstFrame, 1);
        // The main screen's placement is the reference. Each frame from 10 on must equal it
        // exactly, so any entrance has to be over by frame 10. The assertion ends the test at the
        // first frame that differs, which saves a failure for each later one.
        const auto rest = clips::placementAt(e, L::root::mainScreen);
        for (int f = 10; f <= L::root::mainScreen; ++f) ASSERT_EQ(clips::placementAt(e, f), rest) << "frame " << f;
        // Frame 4 falls inside the entrance: the clip may still be fading in, but it has to be
        // visible already.
        EXPECT_GT(clips::placementAt(e, 4).alpha, 0.3);
    }
    // The strip, the portrait and the opening's clips are all measured on frame 40, so their boxes
    // can be compared with each other.
    const Bounds strip = *placedBounds(lib, elementAt(lib, N::sentenceStrip), 40);
    const Bounds portrait = *placedBounds(lib, elementAt(lib, N::speakerPictures), 40);
    // Counts the opening clips found. Without the check for two at the end, a renamed symbol would
    // be skipped by the loop and the test would pass with nothing compared.
    int opening = 0;
    for (const auto& e : lib.symbols[lib.rootSymbol].elements) {
        if (e.kind != clips::Element::Kind::Child) continue;
        const std::string& name = lib.symbols[std::size_t(e.symbol)].name;
        if (name != "main.splashName" && name != "main.welcome") continue;
        ++opening;
        // Text boxes too, which hit bounds leave out.
        const auto at = clips::placementAt(e, 40);
        for (const auto& part : lib.symbols[std::size_t(e.symbol)].elements) {
            const auto& sh = part.shape;
            // The part's box is in its clip's own units, so both corners are scaled first and then
            // moved. With x 10, w 100, a scale of 1.2 and the clip at 50, it runs from 62 to 182.
            const Bounds b{at.x + sh.x * at.scaleX, at.y + sh.y * at.scaleY, at.x + (sh.x + sh.w) * at.scaleX,
                           at.y + (sh.y + sh.h) * at.scaleY};
            EXPECT_FALSE(b.overlaps(strip)) << name << " " << sh.text;
            EXPECT_FALSE(b.overlaps(portrait)) << name << " " << sh.text;
        }
    }
    EXPECT_EQ(opening, 2);
}

TEST(MainScreenTree, SectionsCoverTheMainScreenAndTheAboutPanelCoversAll) {
    const auto& root = built().library->symbols[built().library->rootSymbol];
    // Gives an element's place in the root's drawing order. Later elements are drawn over earlier
    // ones, so a smaller index lies further back.
    auto index = [&](std::string_view name) {
        for (std::size_t i = 0; i < root.elements.size(); ++i)
            if (root.elements[i].instanceName == name) return int(i);
        return -1;
    };
    const int voc = index(N::vocabularyPanel);
    // Only the vocabulary panel is compared with the controls. The checks below chain the grammar,
    // quiz and recorder panels above it, which puts those three over the controls as well.
    for (const auto& c : rootControls()) EXPECT_LT(index(c.name), voc) << c.name;
    EXPECT_LT(index(N::sentenceStrip), voc);
    EXPECT_LT(voc, index(N::grammarSection));
    EXPECT_LT(index(N::grammarSection), index(N::quizPanel));
    EXPECT_LT(index(N::quizPanel), index(N::recorderPanel));
    EXPECT_EQ(index(N::aboutPanel), int(root.elements.size()) - 1);
    for (const auto& c : rootControls())
        EXPECT_LT(index(N::rootL1), index(c.name)) << "the backdrop is behind " << c.name;
}

TEST(MainScreenTree, TimerSelectorAndCountdownHaveTheirFrames) {
    const auto& lib = *built().library;
    const auto& timer = symbolAt(lib, N::timerSelector);
    EXPECT_EQ(timer.frameCount, L::timer::frames);
    EXPECT_TRUE(timer.startsStopped);
    EXPECT_EQ(timer.labelOn(1), nullptr);
    // The four labels stand on frames 2 to 5 in the order of the table, after the unlabelled first
    // frame. A missing label gives an empty result, which equals no frame and so fails here.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(timer.frameOfLabel(L::timer::labels[i]), i + 2);
    const auto& e = elementAt(lib, N::countdown);
    EXPECT_EQ(e.firstFrame, 1);
    EXPECT_EQ(e.lastFrame, L::timer::frames) << "one countdown, whatever the setting";

    const auto& countdown = symbolAt(lib, N::countdown);
    EXPECT_EQ(countdown.frameCount, L::countdown::frames);
    EXPECT_TRUE(countdown.startsStopped);
    EXPECT_TRUE(countdown.authoredStops.empty()) << "its stops are the course's code";
    // An element counts as drawn when the frame is within its span, both ends included. Its alpha
    // is not looked at, so a fully transparent element would still count.
    auto drawsOn = [&](int frame) {
        return std::any_of(countdown.elements.begin(), countdown.elements.end(),
                           [&](const auto& el) { return frame >= el.firstFrame && frame <= el.lastFrame; });
    };
    EXPECT_FALSE(drawsOn(L::countdown::rest));
    // Each setting's run must begin with something on its label frame and end on a stop frame that
    // draws nothing, so a finished countdown looks as empty as the rest frame.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(countdown.frameOfLabel(L::timer::labels[i]), L::countdown::labelFrames[i]);
        EXPECT_TRUE(drawsOn(L::countdown::labelFrames[i]));
        EXPECT_FALSE(drawsOn(L::countdown::stopFrames[i])) << L::countdown::stopFrames[i];
    }
}

TEST(MainScreenTree, AboutPanelRestsEmptyAndHoldsItsExitWhileUp) {
    const auto& lib = *built().library;
    const auto& panel = symbolAt(lib, N::aboutPanel);
    EXPECT_EQ(panel.frameCount, L::about::frames);
    EXPECT_FALSE(panel.startsStopped) << "its rest frame's code stops it";
    for (const auto& e : panel.elements) EXPECT_GT(e.firstFrame, L::about::rest) << "the closed panel draws nothing";
    const auto& exit = elementAt(lib, N::aboutPanelExit);
    EXPECT_EQ(exit.firstFrame, L::about::openingFirst);
    EXPECT_EQ(exit.lastFrame, L::about::frames);
    // Each element of the panel has to fade by itself: nearly clear on the first opening frame,
    // opaque when open, nearly clear again on the last frame. A new element placed without a fade
    // fails here.
    for (const auto& e : panel.elements) {
        EXPECT_EQ(clips::placementAt(e, L::about::open).alpha, 1);
        EXPECT_LT(clips::placementAt(e, L::about::openingFirst).alpha, 0.2) << "it comes in";
        EXPECT_LT(clips::placementAt(e, L::about::frames).alpha, 0.2) << "and goes";
    }
}

// Page p of the list shows lessons 5p-4 … 5p whole, even swollen under the
// pointer, and no part of others.
TEST(MainScreenTree, LessonListShowsFiveLessonsAPage) {
    const auto& lib = *built().library;
    const auto& movie = symbolAt(lib, N::lessonList);
    EXPECT_EQ(movie.frameCount, L::lessonList::pages);
    EXPECT_TRUE(movie.startsStopped);
    const auto& menuElement = elementAt(lib, N::lessonMenu);
    ASSERT_TRUE(menuElement.clipRect);
    // The clip rectangle is given as origin and size. It is in the list's coordinates and stays
    // the same for both pages; what changes from page to page is the menu's placement behind it.
    const auto [cx, cy, cw, ch] = *menuElement.clipRect;
    const Bounds window{cx, cy, cx + cw, cy + ch};
    const auto& menu = symbolAt(lib, N::lessonMenu);
    EXPECT_EQ(menu.frameCount, 1);
    for (int page = 1; page <= L::lessonList::pages; ++page) {
        const auto at = clips::placementAt(menuElement, page);
        for (int k = 1; k <= 10; ++k) {
            const auto& item = elementAt(lib, N::lessonItem(k));
            EXPECT_EQ(item.firstFrame, 1);
            // Measured with the item on the frame where its hover run stops, when it is at its
            // largest. Its resting size could fit the window while the swollen one was cut off.
            auto b = placedBounds(lib, item, 1, coursec::mainscreen::hoverInStop);
            ASSERT_TRUE(b);
            const Bounds shown{b->x0 + at.x, b->y0 + at.y, b->x1 + at.x, b->y1 + at.y};
            // Integer division groups the lessons by page: with five a page, lesson 5 gives 4 / 5
            // + 1 = 1 and lesson 6 gives 5 / 5 + 1 = 2.
            const bool onPage = (k - 1) / L::lessonList::lessonsPerPage + 1 == page;
            if (onPage) {
                EXPECT_TRUE(shown.x0 >= window.x0 && shown.y0 >= window.y0 && shown.x1 <= window.x1 &&
                            shown.y1 <= window.y1)
                    << "lesson " << k << " on page " << page;
            } else {
                EXPECT_FALSE(shown.overlaps(window)) << "lesson " << k << " on page " << page;
            }
        }
    }
}

// Hover controls: entering plays the control into its hover look, where it
// stops; leaving plays it back out onto its rest frame, where it stops.
TEST(MainScreenTree, HoverControlsRunInAndOutAndRest) {
    clips::Stage stage(built().library);
    stage.start();
    // The panel's exit exists only from the first opening frame on, so the panel must be open
    // before its path can be found.
    stage.at(N::aboutPanel).gotoAndStop(L::about::open);
    for (const auto& path :
         {std::string(N::grammarDoor), N::lessonItem(1), N::lessonItem(7), std::string(N::aboutPanelExit)}) {
        SCOPED_TRACE(path);
        auto control = stage.at(path);
        ASSERT_TRUE(control.present());
        EXPECT_EQ(control.frame(), 1);
        EXPECT_FALSE(control.playing());
        control.play();
        // Frame 6 is five ticks away. Running 12 shows that the control stops there and does not
        // merely pass through.
        for (int t = 0; t < 12; ++t) stage.tick();
        EXPECT_EQ(control.frame(), 6);
        EXPECT_FALSE(control.playing());
        control.play();
        for (int t = 0; t < 12; ++t) stage.tick();
        EXPECT_EQ(control.frame(), 1);
        EXPECT_FALSE(control.playing());

        const auto& s = *control.get();
        const auto& symbol = s.symbol();
        ASSERT_FALSE(symbol.elements.empty());
        // The last element is the one drawn on top, and it is the one whose growth is checked.
        const auto& face = symbol.elements.back();
        EXPECT_GT(clips::placementAt(face, 6).scaleX, 1) << "the hover look stands out";
        EXPECT_EQ(clips::placementAt(face, symbol.frameCount), clips::placementAt(face, 1))
            << "the run out ends where the rest frame begins";
    }
}

TEST(MainScreenTree, MenuItemsShowTheirLessonsTitles) {
    // Collects the text shapes of each menu item as copies, with lesson k at index k - 1. The
    // result stays valid after the screen it was read from is gone.
    auto titlesOf = [](const BuiltMainScreen& screen) {
        std::vector<std::vector<std::string>> texts;
        for (int k = 1; k <= 10; ++k) {
            std::vector<std::string> t;
            for (const auto& e : symbolAt(*screen.library, N::lessonItem(k)).elements)
                if (e.shape.kind == clips::Shape::Kind::Text) t.push_back(e.shape.text);
            texts.push_back(t);
        }
        return texts;
    };
    const auto& screen = built();
    auto texts = titlesOf(screen);
    for (int k = 1; k <= 10; ++k) {
        // The title must be the whole of one text shape. A title split over two shapes, or joined
        // with its number, is not found; the number has to stand in a shape of its own.
        EXPECT_NE(std::find(texts[k - 1].begin(), texts[k - 1].end(), screen.course.lessons[k - 1].title),
                  texts[k - 1].end())
            << "lesson " << k;
        EXPECT_NE(std::find(texts[k - 1].begin(), texts[k - 1].end(), std::to_string(k)), texts[k - 1].end());
    }

    // A second build with other titles shows that the items take their text from the course data
    // and not from something fixed in the builder. The data is copied first, so the screen the
    // other tests share keeps its titles.
    coursec::CourseData renamed = screen.course;
    for (auto& lesson : renamed.lessons) lesson.title = "Renamed lesson " + std::to_string(lesson.number);
    const auto folder = screen.packageFolder.string() + "-renamed";
    auto again = titlesOf(buildWithStandIns(renamed, folder));
    // The folder can go at this point because the titles were already copied out of the second
    // build.
    std::filesystem::remove_all(folder);
    for (int k = 1; k <= 10; ++k)
        EXPECT_NE(std::find(again[k - 1].begin(), again[k - 1].end(), "Renamed lesson " + std::to_string(k)),
                  again[k - 1].end());
}

}  // namespace
}  // namespace mainscreen_test
