#pragma once
// How a lesson's vocabulary page is laid out: a card over the whole screen,
// the heading, and the entries in two columns, scrolled by two controls
// when they are more than the card holds.

#include <string>
#include <vector>

#include "tools/coursec/CourseData.h"

namespace coursec::conversation::vocabulary {

inline constexpr double cardX = 40, cardY = 36, cardW = 1200, cardH = 728, cardRadius = 28;
inline constexpr double marginX = 88;
inline constexpr double headingY = 62, headingSize = 34;
inline constexpr double subheadingY = 110, subheadingSize = 18;
inline constexpr double bandHeight = 136;
inline constexpr double rowsTop = cardY + bandHeight + 20, rowsBottom = cardY + cardH - 24;
inline constexpr double columnWidth = 540, columnGap = 36;
inline constexpr double wordSize = 23, partOfSpeechSize = 18, partOfSpeechGap = 10;
inline constexpr double meaningSizes[] = {19, 18, 16, 14};  // the first that fits on one line
// Entries go two to a row, left then right, each row this tall. The rows
// that do not fit the card's window are scrolled in by whole rows.
inline constexpr double rowHeight = 66;
inline constexpr int visibleRows = int((rowsBottom - rowsTop) / rowHeight);
// The two scroll controls, in the band left of the exit control.
inline constexpr double scrollSize = 56, scrollY = cardY + 42, scrollUpX = cardX + cardW - 232,
                        scrollDownX = cardX + cardW - 164;
// The exit control's centre, at the card's top right corner; it is 64 wide.
inline constexpr double exitX = cardX + cardW - 52, exitY = cardY + 52, exitSize = 64;

struct EntryPlace {
    double x = 0, y = 0;       // the entry's top left corner, from the top of the list
    double partOfSpeechX = 0;  // just after the word
    double meaningY = 0, meaningSize = 0;
};

// Where each entry of `lesson` goes. Throws std::runtime_error naming the
// lesson and the entry that does not fit.
std::vector<EntryPlace> placeEntries(const LessonData& lesson);
// The rows of `lesson`'s entries, and how many scroll positions its list
// has (1: everything fits).
int rowsOf(const LessonData& lesson);
int scrollPositions(const LessonData& lesson);

// "Vocabulary – <title>".
std::string headingOf(const LessonData& lesson);

}  // namespace coursec::conversation::vocabulary
