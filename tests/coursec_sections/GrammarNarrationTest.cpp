// The narration clips: page-advance frames, page labels placed where a
// go-to cannot turn the board twice, and speech laid into its stretches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "SectionsFixture.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/build/GrammarNarration.h"

namespace {

namespace L = content::layout;
namespace N = content::names;
namespace G = coursec::grammar;

constexpr std::size_t perFrame = 1470;

std::vector<int> advanceOf(const clips::Symbol& s) {
    const auto* marked = s.marked(L::advanceMark);
    std::vector<int> frames = marked ? *marked : std::vector<int>{};
    std::sort(frames.begin(), frames.end());
    return frames;
}

TEST(GrammarNarration, EveryClipRunsToItsFinalStopWithOneSoundOverAllItsSpokenFrames) {
    const auto& lib = sections::library();
    for (const auto& plan : G::narrationPlans()) {
        SCOPED_TRACE(plan.clip);
        const auto& s = sections::symbolAt(N::narration(plan.clip));
        EXPECT_EQ(s.frameCount, plan.frames);
        EXPECT_FALSE(s.startsStopped) << "frame 1's stop is the course's code";
        EXPECT_TRUE(s.authoredStops.empty());
        ASSERT_EQ(s.sounds.size(), 1u);
        EXPECT_EQ(s.sounds[0].firstFrame, 2);
        EXPECT_EQ(s.sounds[0].lastFrame, plan.frames);
        EXPECT_EQ(lib.sounds[std::size_t(s.sounds[0].sound)].sampleCount, std::int64_t(plan.frames - 1) * 1470);
        EXPECT_EQ(advanceOf(s), plan.advance);
    }
}

// Checked against the lessons' own table, not the builder's plan: the
// label of page p stands after the frame that turns to p and before the next.
TEST(GrammarNarration, PageLabelsStandStrictlyInsideTheirPagesStretch) {
    for (const auto& board : L::boards) {
        SCOPED_TRACE(std::string(board.narration));
        const auto& s = sections::symbolAt(N::narration(board.narration));
        const int advances = board.pages - 2;
        ASSERT_EQ(advanceOf(s), std::vector<int>(board.advance.begin(), board.advance.begin() + advances));
        EXPECT_EQ(int(s.labels.size()), advances);
        for (int i = 0; i < advances; ++i) {
            auto frame = s.frameOfLabel(board.pageLabels[std::size_t(i)]);
            ASSERT_TRUE(frame) << board.pageLabels[std::size_t(i)];
            const int before = i + 1 < advances ? board.advance[std::size_t(i) + 1] : board.finalStop;
            EXPECT_GT(*frame, board.advance[std::size_t(i)]) << board.pageLabels[std::size_t(i)];
            EXPECT_LT(*frame, before) << board.pageLabels[std::size_t(i)];
        }
    }
    for (const auto& spare : L::spareNarrations) {
        const auto& s = sections::symbolAt(N::narration(spare.clip));
        EXPECT_TRUE(s.labels.empty()) << spare.clip << ": nothing goes to a page of it";
        std::vector<int> expected;
        for (int f : spare.advance)
            if (f) expected.push_back(f);
        EXPECT_EQ(advanceOf(s), expected) << spare.clip;
    }
}

TEST(GrammarNarration, EachPageSaysWhereTheLearnerIs) {
    const auto plans = G::narrationPlans();
    ASSERT_EQ(plans.size(), N::narrationClips.size());
    EXPECT_EQ(G::placeholderLine(plans[0], plans[0].stretches[0]), "Grammar lesson 1, page 2.");
    EXPECT_EQ(G::placeholderLine(plans[0], plans[0].stretches[4]), "Grammar lesson 1, page 6.");
    EXPECT_EQ(G::placeholderLine(plans[4], plans[4].stretches[0]), "Grammar lesson 4, part 2, section 1.");
    for (const auto& plan : plans)
        for (const auto& stretch : plan.stretches) {
            EXPECT_LT(stretch.first + G::stretchTail, stretch.end) << plan.clip << " page " << stretch.page;
            const bool isAdvance = std::find(plan.advance.begin(), plan.advance.end(), stretch.first) != plan.advance.end();
            EXPECT_FALSE(isAdvance) << plan.clip << ": speech starts on an advance frame";
        }
}

class LayNarration : public ::testing::Test {
protected:
    // Frames 2 … 100; the board turns on 40 and 70.
    G::NarrationPlan plan = [] {
        G::NarrationPlan p;
        p.clip = "test";
        p.frames = 100;
        p.advance = {40, 70};
        p.stretches = {{2, 2, 40}, {3, 50, 70}, {4, 80, 100}};
        return p;
    }();
    static std::vector<float> speech(std::size_t frames) { return std::vector<float>(frames * perFrame, 0.8f); }
};

TEST_F(LayNarration, PlacesEachPiecesFirstSampleOnItsStretchsFirstFrame) {
    const auto out = G::layNarration(plan, {speech(5), speech(5), speech(5)}, 0.5f);
    ASSERT_EQ(out.size(), 99 * perFrame);
    for (int first : {2, 50, 80}) {
        const std::size_t at = std::size_t(first - 2) * perFrame;
        EXPECT_FLOAT_EQ(out[at], 0.4f) << first;
        if (at > 0) {
            EXPECT_EQ(out[at - 1], 0.0f) << first;
        }
        EXPECT_FLOAT_EQ(out[at + 5 * perFrame - 1], 0.4f) << first;
        EXPECT_EQ(out[at + 5 * perFrame], 0.0f) << first;
    }
}

TEST_F(LayNarration, CutsSpeechThatWouldRunIntoTheNextPageWithAFade) {
    const auto out = G::layNarration(plan, {speech(1), speech(100), {}}, 1.0f);
    const std::size_t stretchEnd = std::size_t(70 - G::stretchTail - 2) * perFrame;
    EXPECT_FLOAT_EQ(out[(50 - 2) * perFrame], 0.8f);
    EXPECT_LT(std::abs(out[stretchEnd - 1]), 0.01f) << "the cut ends faded out";
    EXPECT_TRUE(std::all_of(out.begin() + long(stretchEnd), out.end(), [](float v) { return v == 0.0f; }))
        << "speech runs past its stretch";
}

TEST_F(LayNarration, RefusesSpeechThatDoesNotMatchThePages) {
    EXPECT_THROW(G::layNarration(plan, {speech(1)}, 1.0f), std::runtime_error);
}

}  // namespace
