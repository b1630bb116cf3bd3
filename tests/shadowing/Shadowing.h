#pragma once
// What the shadowing tests share: where each page's model lies on its voice
// clip, read from the package, and script lines for the usual steps.

#include <string>

#include "CourseRun.h"
#include "content/Layouts.h"
#include "content/Names.h"

namespace shadowingtest {

using coursetest::CourseRun;
using coursetest::n;
namespace N = content::names;
namespace L = content::layout;
namespace S = content::layout::shadowing;

// The main screen, with no sentence speaking: pages are reached by `goto`,
// which starts the page's sentence as the strip's own steps do.
inline const std::string mainScreen = "tick 202\n";

struct Model {
    std::string voice;         // the voice clip's path
    int label = 0;             // where the sentence starts on it
    int end = 0;               // the end mark that stops it
    std::int64_t samples = 0;  // the speech's length, from its contour
};

Model modelOf(CourseRun& course, int page, bool slow);

// Shows `page` (its sentence starts on its track, as any page entry does).
inline std::string showPage(int page) { return "goto txtcon " + n(page) + "\n"; }

// Every voice clip resting silent on frame 1.
std::string voicesResting();
// Faces of the four controls: the one active (or none) and whether Compare
// has a take to compare.
std::string faces(std::string_view active, bool haveTake);
// Nothing of the conversation or of shadowing speaks: `print sound` shows
// only the music.
std::string heardBesidesMusic(CourseRun& course);

}  // namespace shadowingtest
