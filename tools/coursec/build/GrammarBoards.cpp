// The stage container `stageg`, the six stages and their boards. A stage
// shows its board by an opening run and takes it away by a closing run; a
// board has one frame per page and never plays.

#include <string>
#include <vector>

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/ArtKit.h"
#include "tools/coursec/build/GrammarParts.h"
#include "tools/coursec/build/GrammarQuizRecorderKit.h"

namespace coursec::grammar {

namespace L = content::layout;
namespace N = content::names;
namespace K = sectionkit;
namespace C = sectionkit::colour;

namespace {

constexpr const char* startSymbol = "grammar.board.start";
constexpr const char* nextSymbol = "grammar.board.next";
constexpr const char* prevSymbol = "grammar.board.prev";
constexpr const char* noteSymbol = "grammar.board.note";
constexpr double headerHeight = 84;
// The buttons start 84 above the board's lower edge and are 60 high, which leaves 24 free below
// them.
constexpr double navY = place::boardH - 84, navH = 60, navW = 180;

// The function that makes a symbol and the one that places it both take the name from here, so
// they cannot drift apart: lesson 4 has "grammar.stage4" and "grammar.board4".
std::string stageSymbol(int lesson) { return "grammar.stage" + std::to_string(lesson); }
std::string boardSymbol(int lesson) { return "grammar.board" + std::to_string(lesson); }

// Named elements of some boards that nothing addresses: each stands on one
// page as an "Example" tag beside the page's text.
struct Note {
    int lesson;
    const char* name;
    int page;
};
// Each entry is a lesson, an element name and a page. The page is a frame of that lesson's board,
// so it must not exceed the board's page count.
constexpr Note notes[] = {{4, "z2", 3}, {4, "z3", 4}, {5, "d1", 3}, {5, "d2", 4}, {5, "d3", 5},
                          {6, "s1", 3}, {6, "s2", 4}, {6, "s3", 5}, {6, "s4", 6}};

void makeBoardControls(LibraryBuilder& lib) {
    K::makePillButton(lib, startSymbol, 220, 76, "Start  \u25B6", C::teal);
    K::makePillButton(lib, nextSymbol, navW, navH, "Next  \u203A", C::navy);
    K::makePillButton(lib, prevSymbol, navW, navH, "\u2039  Back", C::navy);
    // The tag is 130 wide; makeBoard() repeats that number to place it, so change both together.
    auto& note = lib.symbol(noteSymbol, 1);
    note.shape(1, 1, art::roundRect(0, 0, 130, 40, 20, art::solid(art::rgb(C::accent))));
    note.shape(1, 1, K::label(0, 8, 130, 26, "Example", 18, C::onAccent, true, clips::TextAlign::Center));
}

void drawStartPage(SymbolBuilder& s, const L::Board& board) {
    const double w = place::boardW;
    const std::string lesson = "Grammar lesson " + std::to_string(board.lesson);
    s.shape(1, 1, K::label(60, 170, w - 120, 40, lesson, 24, C::muted, false, clips::TextAlign::Center));
    s.shape(1, 1, K::label(60, 216, w - 120, 70, std::string(topic(board.lesson)), 44, C::navy, true,
                           clips::TextAlign::Center));
    s.shape(1, 1, art::rect(w / 2 - 60, 300, 120, 4, art::solid(art::rgb(C::accent))));
    // Page 1 is this start page, so it is not counted: a board of 7 pages announces 6.
    s.shape(1, 1, K::label(60, 326, w - 120, 40,
                           std::to_string(board.pages - 1) + " pages, each explained aloud. Press Start to listen.", 22,
                           C::ink, false, clips::TextAlign::Center));
}

void drawLessonPage(SymbolBuilder& s, const L::Board& board, int page) {
    const double w = place::boardW;
    // Here the start page does count, so the first lesson page of a 7-page board reads "Page 2 of
    // 7", in step with the "2 / 7" at the foot.
    const std::string of = "Page " + std::to_string(page) + " of " + std::to_string(board.pages);
    s.shape(page, page, K::label(56, headerHeight + 36, w - 112, 50, of, 32, C::navy, true));
    s.shape(page, page, art::rect(56, headerHeight + 92, 96, 4, art::solid(art::rgb(C::accent))));
    s.shape(page, page, art::roundRect(56, headerHeight + 124, w - 112, 300, 18, art::solid(art::rgb(C::mist))));
    // The text sits 32 inside the card: 56 + 32 = 88 from the left, and twice 88 = 176 off the
    // width.
    s.shape(page, page, K::label(88, headerHeight + 160, w - 176, 44, std::string(topic(board.lesson)), 30, C::ink,
                                 true));
    s.shape(page, page, K::label(88, headerHeight + 222, w - 176, 160,
                                 "Listen to the explanation of this page. The board turns by itself as the lesson "
                                 "goes on; Back and Next turn it by hand.",
                                 22, C::ink));
}

void makeBoard(LibraryBuilder& lib, const L::Board& board) {
    const int pages = board.pages;
    const double w = place::boardW, h = place::boardH;
    // A frame is a page, so shapes given frames 1 to `pages` stay throughout, while those given
    // `page, page` show on just one.
    auto& s = lib.symbol(boardSymbol(board.lesson), pages);
    s.shape(1, pages, art::roundRect(0, 6, w, h, 24, art::solid(art::rgb(0x000000, 50))));
    s.shape(1, pages, art::outlined(art::roundRect(0, 0, w, h, 24, art::solid(art::rgb(C::paper))),
                                    art::rgb(C::mist), 2));
    s.shape(1, pages, art::roundRect(0, 0, w, headerHeight, 24, art::solid(art::rgb(C::navy))));
    // Squares off the header's lower corners: the bar above is rounded with radius 24, and this
    // strip covers its last 24, from y 60 to 84.
    s.shape(1, pages, art::rect(0, headerHeight - 24, w, 24, art::solid(art::rgb(C::navy))));
    s.shape(1, pages, K::label(32, 14, 120, 24, "Lesson " + std::to_string(board.lesson), 16, C::onNavyMuted));
    s.shape(1, pages, K::label(32, 36, w - 64, 40, std::string(topic(board.lesson)), 26, C::white, true));
    drawStartPage(s, board);
    for (int page = 2; page <= pages; ++page) drawLessonPage(s, board, page);
    for (int page = 1; page <= pages; ++page)
        s.shape(page, page,
                K::label(w / 2 - 100, navY + 16, 200, 30, std::to_string(page) + " / " + std::to_string(pages), 20,
                         C::muted, false, clips::TextAlign::Center));
    // Places this lesson's tags, each on its one page, with the right edge 56 in from the board's,
    // in line with the text margin.
    for (const Note& note : notes)
        if (note.lesson == board.lesson) s.childAt(note.name, noteSymbol, note.page, note.page, w - 56 - 130, headerHeight + 40);
    // 220 is the Start button's width from makeBoardControls(), used here to centre it. The button
    // stands on frame 1 alone, the start page.
    s.childAt(std::string(N::boardStart), startSymbol, 1, 1, (w - 220) / 2, 400);
    // One element each over all pages, so the controls keep their wiring
    // from page to page.
    s.childAt(std::string(N::boardPrevious), prevSymbol, 1, pages, 32, navY);
    s.childAt(std::string(N::boardNext), nextSymbol, 1, pages, w - 32 - navW, navY);
}

void makeStage(LibraryBuilder& lib, const L::Board& board) {
    const int frames = L::stage::frames;
    auto& s = lib.symbol(stageSymbol(board.lesson), frames);
    // The two runs begin at these labels, "g1" for the opening and "g2" for the closing.
    s.label("g1", L::stage::openingFirst).label("g2", L::stage::closingFirst);
    // Frame 1 draws nothing: a closed stage leaves the boards below it seen.
    const auto keys = K::comeAndGo(place::boardX, place::boardY, 60, 0, L::stage::openingFirst, L::stage::open - 1,
                                   L::stage::closingFirst, frames);
    // For lesson 4 the element is named "gramar4" while its symbol is "grammar.board4"; the two
    // names are separate and spelled differently.
    s.child("gramar" + std::to_string(board.lesson), boardSymbol(board.lesson), L::stage::openingFirst, frames, keys);
}

}  // namespace

void buildStages(LibraryBuilder& lib) {
    // The buttons and the tag are made once and reused by name on the boards.
    makeBoardControls(lib);
    auto& stages = lib.symbol(stagesSymbol, 1);
    // Opening tab k opens lessons 1 … 7 − k together; the highest of them is
    // the one asked for, so higher lessons stack above lower ones.
    for (const auto& board : L::boards) {
        makeBoard(lib, board);
        makeStage(lib, board);
        // Stages are added in the order of L::boards, so the stacking needs that table to run from
        // the lowest lesson to the highest.
        stages.child("stageg" + std::to_string(board.lesson), stageSymbol(board.lesson), 1, 1);
    }
}

}  // namespace coursec::grammar
