#pragma once
// What the comparison card draws: the model's and the take's loudness and
// pitch, column by column on one time scale, each starting where its voice
// starts, so that the stresses and the rises and falls of the two line up.

#include <array>

#include "content/Contour.h"
#include "content/Layouts.h"

namespace shadowing {

struct Trace {
    // Per column, the level drawn (1 … levels), 0 for nothing.
    std::array<int, content::layout::shadowing::columns> envelope{}, pitch{};
};

struct Traces {
    Trace model, take;
};

// Loudness is drawn from the row's floor up to the column's loudest hop,
// relative to the row's own peak; pitch in semitones around the row's own
// median, one level a semitone, so a man's model and a woman's take show
// their intonation at the same height; readings an octave or more off
// are left out.
Traces layTraces(const content::Contour& model, const content::Contour& take);

}  // namespace shadowing
