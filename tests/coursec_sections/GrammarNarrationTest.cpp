// The narration clips: page-advance frames, page labels placed where a
// go-to cannot turn the board twice, and speech laid into its stretches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "SectionsFixture.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/builders/GrammarNarration.h"

namespace {

namespace L = content::layout;
namespace N = content::names;
namespace G = coursec::grammar;

// Samples of sound in one frame: 44100 a second at 30 frames a second.
constexpr std::size_t perFrame = 1470;

// The advance frames in rising order, whatever order they were marked in, so they can be compared
// with a table. A clip with no such marks gives a null pointer and so an empty list.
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
        // The sound starts on frame 2, so it lasts one frame less than the clip: 902 frames need
        // 901 times 1470, or 1324470 samples.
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
        // Narration opens on page 2, so only the turns to page 3 and later need an advance frame:
        // a board of six pages has four.
        const int advances = board.pages - 2;
        ASSERT_EQ(advanceOf(s), std::vector<int>(board.advance.begin(), board.advance.begin() + advances));
        EXPECT_EQ(int(s.labels.size()), advances);
        for (int i = 0; i < advances; ++i) {
            auto frame = s.frameOfLabel(board.pageLabels[std::size_t(i)]);
            ASSERT_TRUE(frame) << board.pageLabels[std::size_t(i)];
            // The upper limit is the next page's advance frame, or the final stop for the last
            // page. With advances on 40 and 70, the first label may stand on 41 to 69. On 40
            // itself, a go-to would land on the frame that turns the page.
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

TEST(GrammarNarration, EveryStretchStartsAfterItsAdvanceFrameWithRoomForSpeech) {
    const auto plans = G::narrationPlans();
    ASSERT_EQ(plans.size(), N::narrationClips.size());
    // The first stretch is page 2, so index 1 is page 3. The other kind of clip is named by
    // section, counted from 1.
    EXPECT_EQ(G::stretchName(plans[0], plans[0].stretches[1]), "grammar lesson 1, page 3");
    EXPECT_EQ(G::stretchName(plans[4], plans[4].stretches[0]), "grammar l4p2, section 1");
    for (const auto& plan : plans)
        for (const auto& stretch : plan.stretches) {
            // The tail frames at the end of a stretch are kept free of speech, so a stretch no
            // longer than its tail would have no room for a line.
            EXPECT_LT(stretch.first + G::stretchTail, stretch.end) << plan.clip << " page " << stretch.page;
            const bool isAdvance =
                std::find(plan.advance.begin(), plan.advance.end(), stretch.first) != plan.advance.end();
            EXPECT_FALSE(isAdvance) << plan.clip << ": speech starts on an advance frame";
        }
}

// Laying a page's lines: a stretch of 30 s (frames 2 … 902) and lines of
// whole seconds, some of them repeated by the learner.
class LayStretch : public ::testing::Test {
protected:
    G::NarrationStretch stretch{2, 2, 902};
    // Lines heard speaking from end to end.
    static std::vector<G::HeardLine> lines(std::initializer_list<double> s, std::vector<bool> repeats = {}) {
        // Lengths are in samples and speaking times in seconds; here both cover the whole line.
        // Lines beyond the end of the repeat list are not repeated, so a short or empty list is
        // allowed.
        std::vector<G::HeardLine> out;
        for (double v : s) {
            G::HeardLine line;
            line.length = std::size_t(v * 44100);
            line.speaking = v;
            line.repeat = out.size() < repeats.size() && repeats[out.size()];
            out.push_back(line);
        }
        return out;
    }
    static double at(std::size_t samples) { return double(samples) / 44100; }
};

TEST_F(LayStretch, FillsTheStretchWithPausesNoLongerThanALearnerWaits) {
    // The seven lines hold 17 s of speech, which leaves 13 s of the 30 to be shared out among the
    // lead, the pauses and the tail.
    const std::vector<bool> repeats = {false, true, true, false, true, true, false};
    auto heard = lines({3, 2, 2, 3, 2, 2, 3}, repeats);
    // Quiet ends count towards the pauses heard.
    heard[1].quietTail = 44100 / 2;
    heard[2].quietHead = 44100 / 4;
    std::vector<std::size_t> lengths;
    for (const auto& l : heard) lengths.push_back(l.length);
    G::LaidStretch laid;
    ASSERT_EQ(G::layStretch(stretch, heard, laid), "");
    ASSERT_EQ(laid.starts.size(), lengths.size());
    EXPECT_NEAR(at(laid.starts[0]), G::pause::lead, 0.01);
    double end = 0;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        if (i > 0) {
            // Exact and in samples: each line starts where the one before it ends plus the laid
            // pause, with no rounding in between.
            EXPECT_EQ(laid.starts[i], laid.starts[i - 1] + lengths[i - 1] + laid.pauses[i - 1]) << "line " << i;
        }
        if (i + 1 < lengths.size()) {
            const double pause = at(laid.pauses[i] + heard[i].quietTail + heard[i + 1].quietHead);
            EXPECT_LE(pause, G::pause::repeatLongest + 0.01) << "line " << i;
            if (repeats[i]) {
                EXPECT_GE(pause, G::pause::repeatLeast - 0.01) << "the learner has time to repeat line " << i;
            }
        }
        end = at(laid.starts[i] + lengths[i]);
    }
    const double length = (stretch.end - stretch.first) / 30.0;
    // After the loop, end is the end of the last line. The last line has no pause to check, so the
    // silence after it is bounded here from both sides.
    EXPECT_LE(end, length - G::stretchTail / 30.0) << "speech runs into the next page";
    EXPECT_LE(length - end, G::pause::tailLongest + 0.1) << "the page ends in a long silence";
}

TEST_F(LayStretch, SaysBySoManySecondsWhenTheSpeechIsTooLongOrTooShort) {
    struct Case {
        std::vector<G::HeardLine> lines;
        std::string says;
    };
    auto mumbled = lines({4, 4, 4, 4, 4, 4});
    // The six lines are 24 s long but only 9 s of that is speaking, so it is the time spoken and
    // not the length that makes them too short.
    for (auto& l : mumbled) l.speaking = 1.5;
    const std::vector<Case> cases = {
        // 31 s of speech and a pause cannot go into 30 s.
        {lines({20, 11}), "the speech is 2.1 s too long for its 30.0 s"},
        // 4 s of speech leaves a silence that no pause can fill.
        {lines({2, 2}), "too short for its 30.0 s (a silent end of"},
        // Enough time is taken, but mostly by pauses between lines.
        {lines({1.4, 1.4, 1.4, 1.4, 1.4, 1.4, 1.4}), "too short for its 30.0 s (speech and repeating fill"},
        // Lines long enough, but heard speaking for only a part of them.
        {mumbled, "too short for its 30.0 s (speech and repeating fill"},
    };
    for (const auto& c : cases) {
        G::LaidStretch laid;
        const std::string said = G::layStretch(stretch, c.lines, laid);
        // Only part of the message is looked for, because some messages go on with measured
        // figures that the cases do not fix.
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
}

TEST(HearLine, FindsTheQuietEndsAndTheTimeSpokenOfALine) {
    std::vector<float> samples(44100 * 2, 0.0f);
    auto speak = [&](double from, double to) {
        for (std::size_t k = std::size_t(from * 44100); k < std::size_t(to * 44100); ++k) samples[k] = 0.3f;
    };
    speak(0.2, 0.8);  // a word
    speak(0.9, 1.2);  // a short pause: still speaking
    speak(1.6, 1.7);  // a pause of a breath
    const auto line = G::hearLine(samples, true);
    // Speech runs from 0.2 to 1.7 s of 2 s, which leaves 0.2 s of quiet before it and 0.3 s after.
    // The gap of 0.1 s counts as speaking and the one of 0.4 s does not, so the time spoken is 1.0
    // + 0.1 = 1.1 s.
    EXPECT_NEAR(double(line.quietHead) / 44100, 0.2, 0.011);
    EXPECT_NEAR(double(line.quietTail) / 44100, 0.3, 0.011);
    EXPECT_NEAR(line.speaking, 1.1, 0.021);
    EXPECT_TRUE(line.repeat);
}

TEST(LayNarration, PlacesEveryLineOfEveryStretchWhereItWasLaid) {
    G::NarrationPlan plan;
    plan.clip = "test";
    plan.frames = 100;
    plan.advance = {40, 70};
    // Each stretch is its page, first frame and end. The gaps between them, 40 to 50 and 70 to 80,
    // must stay silent.
    plan.stretches = {{2, 2, 40}, {3, 50, 70}, {4, 80, 100}};
    const std::vector<float> line(2 * perFrame, 0.5f);
    // Each entry holds the starts of a stretch's lines, then their pauses. Starts are samples
    // counted from the stretch's own first frame, not from the start of the sound.
    const std::vector<G::LaidStretch> laid = {{{0, 3 * perFrame}, {0, 0}}, {{perFrame}, {0}}, {{0}, {0}}};
    const auto out = G::layNarration(plan, {{line, line}, {line}, {line}}, laid);
    ASSERT_EQ(out.size(), 99 * perFrame);
    // The sound begins on frame 2, so frame f starts at (f - 2) frames of samples. The second
    // stretch starts on frame 50, which is 48, and its line is laid one frame later, at 49; the
    // third starts on frame 80, which is 78.
    for (std::size_t first : {std::size_t(0), 3 * perFrame, 49 * perFrame, 78 * perFrame}) {
        EXPECT_EQ(out[first], 0.5f) << first;
        // The last sample of the line and the one after it: a line cut short or running on by a
        // single sample shows here.
        EXPECT_EQ(out[first + 2 * perFrame - 1], 0.5f) << first;
        EXPECT_EQ(out[first + 2 * perFrame], 0.0f) << first;
    }
    EXPECT_EQ(out[48 * perFrame], 0.0f);
    // A line laid past its stretch is refused, never cut.
    const std::vector<G::LaidStretch> late = {{{0, 36 * perFrame}, {0, 0}}, {{perFrame}, {0}}, {{0}, {0}}};
    // The second line starts 36 frames in and is two frames long, so it ends 38 frames in, right
    // at the stretch's end on frame 40. Even that must be refused.
    EXPECT_THROW(G::layNarration(plan, {{line, line}, {line}, {line}}, late), std::runtime_error);
    // Lines for one stretch where the plan has three: a count that does not match must be refused
    // too.
    EXPECT_THROW(G::layNarration(plan, {{line}}, laid), std::runtime_error);
}

}  // namespace
