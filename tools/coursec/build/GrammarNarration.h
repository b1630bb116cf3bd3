#pragma once
// The narration clips of the grammar lessons: where each page's speech
// stands on a clip's timeline, and the clips and their sounds themselves.
//
// A narration clip's page-advance frames are fixed; the speech of a page is
// laid into the stretch between the advance frame that brings its page in
// and the next one. The page's label stands a little after the advance
// frame, never on it, since going to a labelled advance frame would turn the
// board a second time.

#include <string>
#include <vector>

#include "tools/coursec/BuildContext.h"

namespace coursec::grammar {

// How far after its page-advance frame a page's label (and its speech)
// begins. Kept short because the shortest stretch (lesson 1's last page,
// 70 frames) must still hold a page's spoken line.
inline constexpr int labelDelay = 4;
// Silence kept at the end of every stretch, so that speech never runs into
// the next page-advance frame.
inline constexpr int stretchTail = 2;

// One page's stretch of speech: it begins on `first` and must be over
// before frame `end` (the next page-advance frame or the final stop frame).
struct NarrationStretch {
    int page = 0;     // the board page it explains (2 …); for the spare parts, 2 + its section
    int first = 0, end = 0;
};

struct NarrationPlan {
    std::string clip;  // instance name in Gsoundg
    int lesson = 0;
    int part = 1;      // lesson 4's narration comes in three parts
    int frames = 0;    // the final stop frame is the last frame
    std::vector<int> advance;
    std::vector<std::pair<std::string, int>> labels;  // page labels and their frames
    std::vector<NarrationStretch> stretches;
};

// The eight narration clips, in the order Gsoundg holds them.
std::vector<NarrationPlan> narrationPlans();

// What the placeholder speech of a stretch says.
std::string placeholderLine(const NarrationPlan& plan, const NarrationStretch& stretch);

// The clip's sound: frame 2 to its final stop frame, each stretch's speech
// (scaled by `gain`) from its first frame, cut with a short fade where it
// would run past the stretch. `speech` holds one entry per stretch.
std::vector<float> layNarration(const NarrationPlan& plan, const std::vector<std::vector<float>>& speech,
                                float gain);

// Makes Gsoundg's symbol and the eight narration clips with their sounds.
void buildNarration(BuildContext& ctx);

}  // namespace coursec::grammar
