/*
 * Searches the layout tables in order for the lesson, track or vocabulary block that holds a page
 * or frame, and derives the speaker label a page shows. The speaker lookups turn a lesson number,
 * which counts from 1, into a row of the speaker table by taking one off.
 */
#include "content/Layouts.h"

#include <algorithm>
#include <vector>

namespace content::layout {

// Both ends of a lesson count: page 40 gives lesson 2, page 41 lesson 3, and page 0 or 283 gives
// 0.
int lessonOfPage(int page) {
    for (const auto& l : lessons)
        if (page >= l.firstPage && page <= l.lastPage) return l.number;
    return 0;
}

int lessonOfVocabularyFrame(int frame) {
    // A block carries no lesson number; its place in the table stands for it, so frame 28, in the
    // block at index 1, gives 2.
    for (int k = 0; k < int(vocabularyBlocks.size()); ++k)
        if (frame >= vocabularyBlocks[k].rest && frame <= vocabularyBlocks[k].end) return k + 1;
    return 0;
}

// The result is an index from 0, so page 83 gives 1. Outside the tracks it is -1, because 0 is a
// track.
int trackOfPage(int page) {
    for (int t = 0; t < int(tracks.size()); ++t)
        if (page >= tracks[t].firstPage && page <= tracks[t].lastPage) return t;
    return -1;
}

namespace {

struct LessonSpeakers {
    std::string_view first, second;
    std::vector<int> firstPages;  // pages that show the first label; 257–259 written out
};

// The rows must stay in lesson order, since both lookups pick a row by lesson - 1.
const std::array<LessonSpeakers, 10>& speakerTable() {
    static const std::array<LessonSpeakers, 10> table = {{
        {"l1woman1", "l1man1", {2, 4, 6, 9, 11, 13, 15}},
        {"l2man1", "l2man2", {17, 18, 20, 21, 24, 26, 28, 30, 33, 36, 38}},
        {"l3man1", "l3man2", {41, 43, 45, 47, 49, 52, 55, 57, 61, 65, 67, 69}},
        {"l4man1", "l4man2", {71, 73, 75, 78, 80, 82, 84, 86, 88, 90, 93, 96, 98, 101, 104}},
        {"l5woman1", "l5man1", {106, 108, 110, 112, 114, 117, 119, 122, 125, 127, 129, 131, 133,
                                135, 137, 139, 141, 143, 145, 147, 149, 151, 153, 155, 157}},
        {"l6woman1", "l6man1", {159, 161, 163, 165, 168, 170, 172, 174, 176, 178, 181, 185}},
        {"l7woman1", "l7man1", {187, 189, 192, 194, 196, 199, 201, 204, 206, 208, 210, 212}},
        {"l8man1", "l8woman1", {215, 217, 219, 221, 223, 225, 227, 229, 230, 232}},
        {"l9woman1", "l9man1", {233, 235, 236, 238, 241, 243, 244, 247}},
        {"l10woman1",
         "l10woman2",
         {250, 253, 254, 257, 258, 259, 263, 266, 267, 269, 271, 273, 276, 277, 279, 280, 282}},
    }};
    return table;
}

}  // namespace

std::string_view speakerOfPage(int page) {
    // This test must come first: page 249 is in no list, so the fallback below would give it the
    // second label.
    if (page == lessons.back().firstPage) return narratorLabel;  // the narrator sets the scene of the last lesson
    const int lesson = lessonOfPage(page);
    if (lesson == 0) return {};
    const auto& s = speakerTable()[lesson - 1];
    // Only the first speaker's pages are listed; the lesson's other pages fall to the second. Page
    // 250 gives "l10woman1", page 251 "l10woman2".
    const bool first = std::find(s.firstPages.begin(), s.firstPages.end(), page) != s.firstPages.end();
    return first ? s.first : s.second;
}

std::string_view speakerOfLesson(int lesson, int part) {
    if (lesson < 1 || lesson > int(lessons.size())) return {};
    const auto& s = speakerTable()[lesson - 1];
    return part == 1 ? s.first : part == 2 ? s.second : std::string_view();
}

}  // namespace content::layout
