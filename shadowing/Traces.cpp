#include "shadowing/Traces.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace shadowing {

namespace {

namespace S = content::layout::shadowing;

// Hops quieter than this far below the peak count as silence; the bars
// span this range.
constexpr int voiceRangeDb = 36;

struct Voiced {
    int peak = content::Contour::silenceDb;  // the loudest hop, dB below full scale
    int first = 0, last = -1;                // the hops from the voice's start to its end
    int medianPitch = 0;
    int hops() const { return last - first + 1; }
};

Voiced findVoice(const content::Contour& c) {
    Voiced v;
    if (c.level.empty()) return v;
    v.peak = *std::min_element(c.level.begin(), c.level.end());
    if (v.peak >= content::Contour::silenceDb) return v;
    const int floor = v.peak + voiceRangeDb;
    for (int i = 0; i < int(c.level.size()); ++i)
        if (c.level[std::size_t(i)] <= floor) {
            if (v.last < 0) v.first = i;
            v.last = i;
        }
    std::vector<int> pitches;
    for (int i = v.first; i <= v.last; ++i)
        if (c.pitch[std::size_t(i)] > 0) pitches.push_back(c.pitch[std::size_t(i)]);
    if (!pitches.empty()) {
        std::nth_element(pitches.begin(), pitches.begin() + std::ptrdiff_t(pitches.size() / 2), pitches.end());
        v.medianPitch = pitches[pitches.size() / 2];
    }
    return v;
}

Trace layTrace(const content::Contour& c, const Voiced& v, int hopsPerColumn) {
    Trace t;
    std::vector<int> column;
    for (int col = 0; col < S::columns; ++col) {
        const int from = v.first + col * hopsPerColumn, to = std::min(v.last, from + hopsPerColumn - 1);
        if (from > to) break;
        int loudest = content::Contour::silenceDb;
        column.clear();
        for (int i = from; i <= to; ++i) {
            loudest = std::min(loudest, c.level[std::size_t(i)]);
            if (c.pitch[std::size_t(i)] > 0) column.push_back(c.pitch[std::size_t(i)]);
        }
        const double loud = 1.0 - double(loudest - v.peak) / voiceRangeDb;
        t.envelope[std::size_t(col)] = std::clamp(int(std::lround(loud * S::levels)), 0, S::levels);
        if (!column.empty() && v.medianPitch > 0) {
            std::nth_element(column.begin(), column.begin() + std::ptrdiff_t(column.size() / 2), column.end());
            // A reading an octave or more away from the voice's own pitch is
            // the tracker's slip, not intonation: it is left out.
            const double semitones = (column[column.size() / 2] - v.medianPitch) / 10.0;
            if (std::abs(semitones) < 12)
                t.pitch[std::size_t(col)] = std::clamp(int(std::lround(S::levels / 2 + 1 + semitones)), 1, S::levels);
        }
    }
    return t;
}

}  // namespace

Traces layTraces(const content::Contour& model, const content::Contour& take) {
    const Voiced m = findVoice(model), t = findVoice(take);
    const int longest = std::max({m.hops(), t.hops(), 1});
    const int hopsPerColumn = (longest + S::columns - 1) / S::columns;
    Traces out;
    if (m.last >= 0) out.model = layTrace(model, m, hopsPerColumn);
    if (t.last >= 0) out.take = layTrace(take, t, hopsPerColumn);
    return out;
}

}  // namespace shadowing
