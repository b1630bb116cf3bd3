#pragma once
// Where the main screen's parts sit in the design area (1280 × 800). Each
// part is drawn in its own space from (0, 0) and placed at its box's
// corner; the panels and sections cover the whole design area at (0, 0).

namespace coursec::geometry {

struct Box {
    double x, y, w, h;
};

inline constexpr Box design{0, 0, 1280, 800};
inline constexpr Box title{300, 18, 680, 52};        // lessontitel
inline constexpr Box heading{300, 70, 680, 40};      // conver1
inline constexpr Box portrait{300, 122, 300, 320};   // persons
inline constexpr Box strip{300, 458, 680, 170};      // txtcon: the sentence strip
inline constexpr Box lessonList{24, 122, 252, 520};  // lessonmovie, with its window onto the menu
inline constexpr Box timer{768, 134, 140, 64};       // timerr's face, with movieClip_6 and _5 either side

// Symbols that the root places and other builders make.
inline constexpr const char* rootSymbol = "root";

}  // namespace coursec::geometry
