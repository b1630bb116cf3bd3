// The comparison card's traces: aligned at each voice's start, on one time
// scale, pitch around each row's own median.

#include <gtest/gtest.h>

#include "shadowing/Traces.h"

namespace {

namespace S = content::layout::shadowing;

// A contour of `silent` quiet hops, then `voiced` hops at `pitch` (tenths of
// a semitone) with a rise of `rise` tenths over the last third.
content::Contour contour(int silent, int voiced, int pitch, int rise, int level = 20) {
    content::Contour c;
    for (int i = 0; i < silent; ++i) {
        c.pitch.push_back(0);
        c.level.push_back(content::Contour::silenceDb);
    }
    for (int i = 0; i < voiced; ++i) {
        c.pitch.push_back(pitch + (i >= voiced * 2 / 3 ? rise : 0));
        c.level.push_back(level);
    }
    c.samples = std::int64_t(c.pitch.size()) * content::Contour::hop;
    return c;
}

TEST(Traces, EachTraceStartsWhereItsVoiceStarts) {
    const auto traces = shadowing::layTraces(contour(0, 60, 450, 40), contour(25, 60, 570, 40, 30));
    EXPECT_EQ(traces.model.envelope, traces.take.envelope) << "levels are relative to each row's peak";
    EXPECT_EQ(traces.model.pitch, traces.take.pitch) << "a man's and a woman's rise draw alike";
    // The median is the voice's level; the rise is four semitones above it.
    EXPECT_EQ(traces.model.pitch[0], S::levels / 2 + 1);
    EXPECT_EQ(traces.model.pitch[59], S::levels / 2 + 1 + 4);
    EXPECT_EQ(traces.model.pitch[60], 0);
}

TEST(Traces, BothShareTheTimeScaleOfTheLongerOne) {
    const auto traces = shadowing::layTraces(contour(0, 3 * S::columns, 500, 0), contour(0, S::columns, 500, 0));
    // Three hops a column: the take fills a third of the row.
    EXPECT_GT(traces.model.envelope[S::columns - 1], 0);
    EXPECT_GT(traces.take.envelope[S::columns / 3 - 1], 0);
    EXPECT_EQ(traces.take.envelope[S::columns / 3 + 1], 0);
}

TEST(Traces, SilenceAndAnEmptyTakeDrawNothing) {
    const auto traces = shadowing::layTraces(contour(10, 0, 0, 0), content::Contour{});
    for (int v : traces.model.envelope) EXPECT_EQ(v, 0);
    for (int v : traces.take.pitch) EXPECT_EQ(v, 0);
}

TEST(Traces, PitchAnOctaveOffIsLeftOutAndTheRestStaysOnTheRow) {
    // The last third jumps 30 or 11 semitones up from the voice's pitch.
    const auto traces = shadowing::layTraces(contour(0, 60, 400, 300), contour(0, 60, 400, 110));
    EXPECT_EQ(traces.model.pitch[0], S::levels / 2 + 1);
    EXPECT_EQ(traces.model.pitch[59], 0);
    EXPECT_EQ(traces.take.pitch[59], S::levels / 2 + 1 + 11);
}

}  // namespace
