#pragma once
// Paths, timings and openings shared by the tests of the grammar section,
// the quiz and the voice recorder. Timings follow from the fixed layouts;
// frames that come from the audio are read from the package.

#include <string>

#include "CourseRun.h"

namespace sectionstest {

using coursetest::CourseRun;
namespace N = content::names;
namespace L = content::layout;

using coursetest::n;

inline const std::string mainScreen = "tick 202\n";

// ---- grammar -------------------------------------------------------------

// The tabs are made on the menu's frame 2 and rest closed once their
// entrance has run.
inline constexpr int tabEntrance = L::tab::closedRest - 1;
inline const std::string openMenu = mainScreen + "click a1\ntick " + n(tabEntrance) + "\n";
// From a click on a closed tab until it and its stage rest open: one tick
// into the opening run, then the stage's run to its open rest.
inline constexpr int tabOpens = 1 + L::stage::open - L::stage::openingFirst;
// From a click on an open tab's target until tabs and stages rest closed.
inline constexpr int tabCloses = L::stage::frames - L::stage::closingFirst + 1;

inline const L::Board& boardInfo(int lesson) { return L::boards[std::size_t(lesson - 1)]; }
inline int tabOf(int lesson) { return 7 - lesson; }
inline std::string target(int k) { return N::tab(k) + "." + std::string(L::tabs[std::size_t(k - 1)].target); }
inline std::string narrationOf(int lesson) { return N::narration(boardInfo(lesson).narration); }
inline std::string control(int lesson, std::string_view name) { return N::board(lesson) + "." + std::string(name); }
inline std::string startg(int lesson) { return control(lesson, N::boardStart); }
inline std::string nextg(int lesson) { return control(lesson, N::boardNext); }
inline std::string prevg(int lesson) { return control(lesson, N::boardPrevious); }

// Opens the stages of lessons 1 … `lesson` by a click on the tab of `lesson`.
inline std::string openLessons(int lesson) {
    return openMenu + "click " + N::tab(tabOf(lesson)) + "\ntick " + n(tabOpens) + "\n";
}

// The frame of a narration clip's page label, as the package lays it.
inline int labelFrame(CourseRun& course, int lesson, int page) {
    const clips::Clip* clip = course.at(narrationOf(lesson)).get();
    EXPECT_NE(clip, nullptr) << narrationOf(lesson);
    if (!clip) return 0;
    const auto label = boardInfo(lesson).pageLabels[std::size_t(page - 3)];
    const auto frame = clip->symbol().frameOfLabel(label);
    EXPECT_TRUE(frame.has_value()) << narrationOf(lesson) << " has no label " << label;
    return frame.value_or(0);
}

// Where the narration of a page starts: frame 2 for page 2, its label after.
inline int pageStart(CourseRun& course, int lesson, int page) {
    return page == 2 ? 2 : labelFrame(course, lesson, page);
}

// Every narration clip resting silent.
inline std::string allNarrationSilent() {
    std::string s;
    for (auto clip : N::narrationClips) s += "expect " + N::narration(clip) + " frame=1 playing=no\n";
    return s;
}

// The lines of `print sound` for narration clips heard now (the music
// plays on beside them).
inline std::string narrationHeard(CourseRun& course) {
    const std::string all = course.run("print sound");
    std::string heard;
    for (std::size_t at = 0, end; at < all.size(); at = end + 1) {
        end = all.find('\n', at);
        if (end == std::string::npos) end = all.size();
        const std::string line = all.substr(at, end - at);
        if (line.find(N::narrations) != std::string::npos) heard += line + "\n";
    }
    return heard;
}

// ---- quiz and recorder ---------------------------------------------------

inline constexpr int quizOpens = L::quiz::open - L::quiz::rest;
inline const std::string openQuiz = mainScreen + "click quizee\ntick " + n(quizOpens) + "\n";
inline constexpr int recorderOpens = L::recorder::open - L::recorder::openingFirst;
inline const std::string openRecorder = mainScreen + "click record\ntick " + n(recorderOpens) + "\n";

}  // namespace sectionstest
