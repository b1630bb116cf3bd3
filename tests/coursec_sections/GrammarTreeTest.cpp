// The grammar section's tree: the frame layouts the course's actions stand
// on, and the placements that decide what exists when.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "SectionsFixture.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "content/TreeCheck.h"

namespace {

namespace L = content::layout;
namespace N = content::names;
using sections::drawsOn;
using sections::elementAt;
using sections::placementsOf;
using sections::symbolAt;

// Both ends of the span are inclusive, and a mismatch at either end is reported on its own with
// the path in the message. Callers that pass a symbol's frame count as the last frame are
// therefore checking that the element is kept to the very end.
void expectPlacedOn(std::string_view path, int first, int last) {
    const auto& e = elementAt(path);
    EXPECT_EQ(e.firstFrame, first) << path;
    EXPECT_EQ(e.lastFrame, last) << path;
}

// The lookup must succeed before the result is dereferenced, hence the ASSERT. An ASSERT leaves
// only this helper, not the calling test, so the checks after a missing label still run; it also
// means the helper has to return void.
void expectLabel(const clips::Symbol& s, std::string_view label, int frame) {
    auto at = s.frameOfLabel(label);
    ASSERT_TRUE(at) << s.name << " has no label " << label;
    EXPECT_EQ(*at, frame) << s.name << " label " << label;
}

// The order of the elements is the stacking order, with later ones in front, so the menu has to be
// the last of the three. The ASSERT on the size comes first because the indexing below would
// otherwise run past the end.
TEST(GrammarTree, SectionHoldsBackdropNarrationAndMenuWithTheMenuOnTop) {
    const auto& section = symbolAt(N::grammarSection);
    ASSERT_EQ(section.elements.size(), 3u);
    EXPECT_EQ(section.elements[0].instanceName, "grammarbackground");
    EXPECT_EQ(section.elements[1].instanceName, "Gsoundg");
    EXPECT_EQ(section.elements[2].instanceName, "grammer");
    for (const auto& e : section.elements) EXPECT_EQ(e.lastFrame, section.frameCount);
    EXPECT_EQ(symbolAt(N::grammarBackdrop).frameCount, L::backgroundFrames);
    // The narrations are counted against the list of names, so adding a clip to one without the
    // other fails here.
    EXPECT_EQ(symbolAt(N::narrations).elements.size(), N::narrationClips.size());
}

// The menu rests closed on frame 1 with nothing of the section in it, and
// every part the opening brings is made on frame 2 and kept to the end.
TEST(GrammarTree, MenuIsEmptyWhenClosedAndHoldsEveryPartWhileOpen) {
    const auto& menu = symbolAt(N::grammarMenu);
    EXPECT_EQ(menu.frameCount, L::menu::frames);
    // The loop covers every element, named or not, so a stray drawing on the closed frame fails as
    // well as a misplaced tab. Starting on the opening's first frame is demanded exactly, not just
    // somewhere after the closed frame.
    for (const auto& e : menu.elements) {
        EXPECT_GT(e.firstFrame, L::menu::closed) << "an element of the menu stands on its closed frame";
        EXPECT_EQ(e.firstFrame, L::menu::openingFirst);
        EXPECT_EQ(e.lastFrame, L::menu::open);
    }
    // A count of one means the tab is a single placement for the whole time the menu is open.
    // Splitting it over two frame spans would give two placements and fail.
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(placementsOf(menu, "movieClip_" + std::to_string(k)), 1) << k;
    EXPECT_EQ(placementsOf(menu, "stageg"), 1);
    // The empty name is used as a search key here, so a second unnamed child would raise the count
    // and fail.
    EXPECT_EQ(placementsOf(menu, ""), 1) << "the exit clip is the menu's one unnamed child";
    EXPECT_TRUE(drawsOn(menu, L::menu::openingFirst + 20)) << "the open menu shows the section's frame";
}

// The expected numbers and names come from the table of tabs, and each deeper part is reached by
// adding a dot and an instance name to the path: tab, then caption, then the caption's hover
// button or hover clip.
TEST(GrammarTree, EachTabHasItsRunsLabelsAndParts) {
    for (const auto& tab : L::tabs) {
        SCOPED_TRACE("tab " + std::to_string(tab.number));
        const std::string path = N::tab(tab.number);
        const auto& s = symbolAt(path);
        EXPECT_EQ(s.frameCount, tab.endFrame);
        expectLabel(s, "g1", L::tab::closedRest);
        expectLabel(s, "g2", L::tab::openRest);
        expectLabel(s, "g3", L::tab::closingFirst);
        // Together with the three checks above, the count rules out further labels.
        EXPECT_EQ(s.labels.size(), 3u);
        EXPECT_TRUE(s.authoredStops.empty()) << "a tab's stops are the course's code";
        // The target exists only from the first opening frame, while the caption below is there
        // from frame 1. Code that reaches for the target while the tab rests closed finds nothing
        // placed.
        expectPlacedOn(path + "." + std::string(tab.target), L::tab::openingFirst, tab.endFrame);

        const std::string caption = path + "." + std::string(tab.caption);
        expectPlacedOn(caption, 1, tab.endFrame);
        const auto& c = symbolAt(caption);
        EXPECT_EQ(c.frameCount, L::tab::captionFrames);
        EXPECT_TRUE(c.authoredStops.empty()) << "the caption is stopped by the course on its wiring frame";
        // The hover button has to arrive exactly on the frame where the course wires the caption.
        // Later, there would be nothing to wire; earlier, it would stand there without its
        // handlers. The frame differs from tab to tab, so it is read from the table.
        expectPlacedOn(caption + "." + std::string(tab.hoverButton), tab.captionWiresOn, L::tab::captionFrames);
        EXPECT_EQ(symbolAt(caption + "." + std::string(tab.hoverButton)).kind, clips::SymbolKind::Button);

        const auto& hover = symbolAt(caption + "." + std::string(tab.hoverClip));
        EXPECT_EQ(hover.frameCount, L::tab::hoverFrames);
        EXPECT_TRUE(hover.startsStopped);
        expectLabel(hover, tab.hoverIn, L::tab::hoverInFrame);
        expectLabel(hover, tab.hoverOut, L::tab::hoverOutFrame);
        // These stops divide the clip into a rest frame and two runs: a play from the in label
        // halts on the frame before the out label, and a play from the out label halts on the last
        // frame. Without the middle stop, entering would run straight on into leaving.
        for (int stop : {1, L::tab::hoverOutFrame - 1, L::tab::hoverFrames})
            EXPECT_TRUE(hover.hasAuthoredStop(stop)) << stop;
        EXPECT_EQ(hover.authoredStops.size(), 3u);
    }
    // Index 4 is read as the record of tab 5, so the table has to stay in order of tab number.
    expectPlacedOn(N::tab(5) + ".movieClip_8", 1, L::tabs[4].endFrame);
    // It marks nothing a learner should see: the tabs look alike at rest.
    const auto& mark = sections::symbolAt(N::tab(5) + ".movieClip_8");
    EXPECT_TRUE(mark.elements.empty());
}

// Opening tab k opens lessons 1 … 7 − k; the one asked for is the highest,
// so it must stand in front of the others.
TEST(GrammarTree, HigherLessonsStagesStackInFront) {
    // The position in the element list is the depth. Starting from -1 lets the first stage stand
    // at index 0, and each later stage needs a higher index than the one before; gaps between them
    // are allowed.
    const auto& stages = symbolAt(N::stages);
    int previous = -1;
    for (int n = 1; n <= 6; ++n) {
        const auto& stage = "stageg" + std::to_string(n);
        auto it = std::find_if(stages.elements.begin(), stages.elements.end(),
                               [&](const clips::Element& e) { return e.instanceName == stage; });
        // The index below is computed from this iterator, so a missing stage ends the test here.
        ASSERT_NE(it, stages.elements.end()) << stage;
        const int index = int(it - stages.elements.begin());
        EXPECT_GT(index, previous) << stage << " is behind a lower lesson's stage";
        previous = index;
    }
}

TEST(GrammarTree, StagesShowTheirBoardOnlyWhileOpeningOpenOrClosing) {
    for (const auto& board : L::boards) {
        SCOPED_TRACE("lesson " + std::to_string(board.lesson));
        const auto& stage = symbolAt(N::stage(board.lesson));
        EXPECT_EQ(stage.frameCount, L::stage::frames);
        expectLabel(stage, "g1", L::stage::openingFirst);
        expectLabel(stage, "g2", L::stage::closingFirst);
        EXPECT_TRUE(stage.authoredStops.empty());
        // All elements are checked, not only the board, since any one of them on the closed frame
        // would show while the lesson is shut.
        for (const auto& e : stage.elements) EXPECT_GT(e.firstFrame, L::stage::closed) << "a closed stage draws";
        expectPlacedOn(N::board(board.lesson), L::stage::openingFirst, L::stage::frames);
    }
}

TEST(GrammarTree, BoardsCarryTheirControlsOverEveryPage) {
    for (const auto& board : L::boards) {
        SCOPED_TRACE("lesson " + std::to_string(board.lesson));
        const std::string path = N::board(board.lesson);
        const auto& b = symbolAt(path);
        // A board has one frame per page, which is why page numbers serve as frame numbers in the
        // checks below.
        EXPECT_EQ(b.frameCount, board.pages);
        EXPECT_TRUE(b.authoredStops.empty()) << "a board's pages are the course's code";
        // The start control belongs to page 1 alone, unlike Next and Back, which span all the
        // pages.
        expectPlacedOn(path + ".startg", 1, 1);
        EXPECT_EQ(placementsOf(b, "startg"), 1);
        for (std::string_view control : {N::boardNext, N::boardPrevious}) {
            // One element over all pages: a second one would be a new,
            // unwired control on the pages it covers.
            EXPECT_EQ(placementsOf(b, control), 1) << control;
            expectPlacedOn(path + "." + std::string(control), 1, board.pages);
        }
        for (std::string_view control : {N::boardStart, N::boardNext, N::boardPrevious})
            EXPECT_EQ(symbolAt(path + "." + std::string(control)).kind, clips::SymbolKind::Button) << control;
        // Only text shapes whose span is exactly this one page are counted. Text running over
        // several pages does not count, so a page that merely inherits its neighbour's words
        // fails.
        for (int page = 1; page <= board.pages; ++page) {
            int texts = 0;
            for (const auto& e : b.elements)
                if (e.kind == clips::Element::Kind::Shape && e.shape.kind == clips::Shape::Kind::Text &&
                    e.firstFrame == page && e.lastFrame == page)
                    ++texts;
            EXPECT_GE(texts, 2) << "page " << page << " has no title and text of its own";
        }
    }
}

// There is no page before the first, so Back stands faded there and only
// there; it keeps its place on every page.
TEST(GrammarTree, BackIsFadedOnABoardsFirstPageOnly) {
    for (const auto& board : L::boards) {
        SCOPED_TRACE("lesson " + std::to_string(board.lesson));
        const auto& b = symbolAt(N::board(board.lesson));
        const auto back = std::find_if(b.elements.begin(), b.elements.end(),
                                       [](const clips::Element& e) { return e.instanceName == N::boardPrevious; });
        ASSERT_NE(back, b.elements.end());
        // The look on page 1 is kept as the reference: its alpha must lie strictly between 0.2 and
        // 0.6, and its position is compared with that of each later page.
        const auto first = clips::placementAt(*back, 1);
        EXPECT_LT(first.alpha, 0.6);
        EXPECT_GT(first.alpha, 0.2) << "a faded Back is still seen";
        for (int page = 2; page <= board.pages; ++page) {
            const auto at = clips::placementAt(*back, page);
            EXPECT_EQ(at.alpha, 1) << "page " << page;
            EXPECT_EQ(at.x, first.x) << "page " << page;
            EXPECT_EQ(at.y, first.y) << "page " << page;
        }
    }
}

TEST(GrammarTree, BoardsHoldTheirUntouchedNamedElements) {
    const std::pair<int, std::vector<std::string>> named[] = {
        {4, {"z2", "z3"}}, {5, {"d1", "d2", "d3"}}, {6, {"s1", "s2", "s3", "s4"}}};
    // These names are checked for being placed exactly once on their board; which pages they cover
    // is left open.
    for (const auto& [lesson, names] : named)
        for (const auto& name : names) {
            const auto& b = symbolAt(N::board(lesson));
            EXPECT_EQ(placementsOf(b, name), 1) << "gramar" << lesson << "." << name;
        }
}

TEST(GrammarTree, ExitClipBringsTheExitControlOnItsWiringFrame) {
    // The exit clip has no instance name in the menu, so it is reached from below, as the parent
    // of the control it holds.
    auto placed = content::resolveStatic(sections::library(), N::grammarExit);
    ASSERT_TRUE(placed);
    const clips::Symbol& clip = *placed->parent;
    EXPECT_EQ(clip.frameCount, L::exitClip::frames);
    EXPECT_TRUE(clip.authoredStops.empty()) << "the exit clip is stopped by the course";
    // The control must be placed from the wiring frame on, so that it exists when the course's
    // code gets to it.
    expectPlacedOn(N::grammarExit, L::exitClip::wire, L::exitClip::frames);
    const auto& control = symbolAt(N::grammarExit);
    EXPECT_TRUE(control.startsStopped);
    EXPECT_TRUE(control.hasAuthoredStop(1));
    EXPECT_TRUE(control.hasAuthoredStop(6));
}

}  // namespace
