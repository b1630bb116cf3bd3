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
    int page = 0;  // the board page it explains (2 …); for the spare parts, 2 + its section
    int first = 0, end = 0;
};

struct NarrationPlan {
    std::string clip;  // instance name in Gsoundg
    int lesson = 0;
    int part = 1;    // lesson 4's narration comes in three parts
    int frames = 0;  // the final stop frame is the last frame
    std::vector<int> advance;
    std::vector<std::pair<std::string, int>> labels;  // page labels and their frames
    std::vector<NarrationStretch> stretches;
};

// The eight narration clips, in the order Gsoundg holds them.
std::vector<NarrationPlan> narrationPlans();

// How a stretch's lines stand on its timeline, in samples from the start
// of the stretch: where each line starts, and the pause after it.
struct LaidStretch {
    std::vector<std::size_t> starts;
    std::vector<std::size_t> pauses;
};

// The pauses a teacher leaves, in seconds: after a line, and after a line
// the learner repeats (the longer the line, the longer the pause). Each
// may grow to its comfortable size, then the stretch's silent tail, and
// only then the pauses up to their longest, so that a page's speech fills
// its stretch without a gap a learner would take for the end.
namespace pause {
inline constexpr double lead = 0.3;  // from the stretch's first frame to its first word
inline constexpr double line = 0.7, lineComfortable = 1.4, lineLongest = 3.5;
inline constexpr double repeatLeast = 2.2, repeatMost = 3.2, repeatComfortable = 3.4, repeatLongest = 3.5;
inline constexpr double tailLongest = 5.0;  // silence kept before the page turns
}  // namespace pause

// The least share of a stretch longer than `fillAbove` seconds that is
// speech or a pause for repeating.
inline constexpr double fillShare = 0.6, fillAbove = 10.0;

// One spoken line as a listener hears it: its samples, the quiet at either
// end (below what is heard as speech), and how long it is heard speaking,
// a pause of a breath or more within it not counted.
struct HeardLine {
    std::size_t length = 0, quietHead = 0, quietTail = 0;  // samples
    double speaking = 0;                                   // seconds
    bool repeat = false;                                   // the learner repeats it
};
inline constexpr float heardLevel = 0.01f;  // RMS over 10 ms: quieter is silence
inline constexpr double breath = 0.25;      // seconds: a shorter pause is part of speaking

HeardLine hearLine(const std::vector<float>& samples, bool repeat);

// Lays a stretch's lines so that the silences heard between them are the
// teacher's pauses. Returns an empty string and fills `laid`, or says how
// many seconds too long or too short the speech is for the stretch.
std::string layStretch(const NarrationStretch& stretch, const std::vector<HeardLine>& lines, LaidStretch& laid);

// The clip's sound: frame 2 to its final stop frame, each stretch's lines
// placed as laid. `lines` holds each stretch's samples, line by line.
std::vector<float> layNarration(const NarrationPlan& plan, const std::vector<std::vector<std::vector<float>>>& lines,
                                const std::vector<LaidStretch>& laid);

// Where a stretch is in the course, for messages: "grammar lesson 1, page 3"
// or "grammar l4p2, section 2".
std::string stretchName(const NarrationPlan& plan, const NarrationStretch& stretch);

// Makes Gsoundg's symbol and the eight narration clips with their sounds,
// spoken in the teacher's voice from the lessons' narration.
struct GrammarCourse;
void buildNarration(BuildContext& ctx, const GrammarCourse& grammar);

}  // namespace coursec::grammar
