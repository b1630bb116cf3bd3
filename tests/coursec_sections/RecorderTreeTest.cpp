// The voice recorder panel.

#include <gtest/gtest.h>

#include "SectionsFixture.h"
#include "content/Layouts.h"
#include "content/Names.h"

namespace {

namespace L = content::layout;
namespace N = content::names;
using sections::drawsOn;
using sections::elementAt;
using sections::symbolAt;

// The panel follows the quiz panel's pattern: nothing placed at rest, no authored stops, and each
// listed control present from the first opening frame through to the last. A control that ended
// sooner would be missing while the panel closes.
TEST(RecorderTree, PanelIsEmptyAtRestAndHoldsEveryControlFromItsOpeningOn) {
    const auto& panel = symbolAt(N::recorderPanel);
    EXPECT_EQ(panel.frameCount, L::recorder::frames);
    EXPECT_TRUE(panel.authoredStops.empty());
    for (const auto& e : panel.elements) EXPECT_GE(e.firstFrame, L::recorder::openingFirst) << "drawn at rest";
    EXPECT_FALSE(drawsOn(panel, L::recorder::rest));
    EXPECT_TRUE(drawsOn(panel, L::recorder::open));
    for (std::string_view control : {N::recorderExit, N::recordButton, N::recordLabel, N::recordMessage,
                                     N::playTakeButton, N::playTakeLabel, N::playTakeMessage}) {
        const auto& e = elementAt(control);
        EXPECT_EQ(e.firstFrame, L::recorder::openingFirst) << control;
        EXPECT_EQ(e.lastFrame, L::recorder::frames) << control;
    }
    // A label lies over its control and must not hide it from the pointer
    // by standing below it.
    int recordButton = -1, recordLabel = -1, playButton = -1, playLabel = -1;
    // An index in the element list is a depth, with later elements in front. The indices start at
    // -1, so a label that is never found stays there and fails, because -1 is greater than no
    // index.
    for (int i = 0; i < int(panel.elements.size()); ++i) {
        const auto& name = panel.elements[std::size_t(i)].instanceName;
        if (name == "rec_btn") recordButton = i;
        if (name == "rec_lab") recordLabel = i;
        if (name == "play_btn") playButton = i;
        if (name == "play_lab") playLabel = i;
    }
    EXPECT_GT(recordLabel, recordButton);
    EXPECT_GT(playLabel, playButton);
}

TEST(RecorderTree, ControlsHaveTheirKindsAndFaces) {
    EXPECT_EQ(symbolAt(N::recordButton).kind, clips::SymbolKind::Clip);
    // Recording uses a clip and playback a button, so the two controls are not interchangeable for
    // code that handles them by kind.
    EXPECT_EQ(symbolAt(N::playTakeButton).kind, clips::SymbolKind::Button);
    for (std::string_view label : {N::recordLabel, N::playTakeLabel}) {
        const auto& s = symbolAt(label);
        EXPECT_EQ(s.frameCount, 2) << label;
        // Being stopped from the start holds the label on its first face; otherwise it would
        // alternate between the two on its own.
        EXPECT_TRUE(s.startsStopped) << label;
        EXPECT_TRUE(drawsOn(s, 1) && drawsOn(s, 2)) << label;
    }
    for (std::string_view message : {N::recordMessage, N::playTakeMessage}) {
        const auto& s = symbolAt(message);
        EXPECT_EQ(s.frameCount, 30) << message;
        // Frame 1 has to be empty so that a message at rest stays invisible, and frame 2 is where
        // its text must already show.
        EXPECT_FALSE(drawsOn(s, 1)) << message << ": the rest face shows nothing";
        EXPECT_TRUE(drawsOn(s, 2)) << message;
    }
    const auto& exit = symbolAt(N::recorderExit);
    EXPECT_TRUE(exit.startsStopped);
    // A stop at rest and another on frame 6 split the hover in two, so one play covers one half,
    // as with the quiz's exit.
    EXPECT_TRUE(exit.hasAuthoredStop(1) && exit.hasAuthoredStop(6));
}

}  // namespace
