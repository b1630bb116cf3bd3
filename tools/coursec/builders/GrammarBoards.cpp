// The stage container `stageg`, the six stages and their boards. A stage
// shows its board by an opening run and takes it away by a closing run; a
// board has one frame per page and never plays.

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/ArtKit.h"
#include "tools/coursec/TableLabels.h"
#include "tools/coursec/TextMeasure.h"
#include "tools/coursec/builders/GrammarLessons.h"
#include "tools/coursec/builders/GrammarParts.h"
#include "tools/coursec/builders/GrammarQuizRecorderKit.h"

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
constexpr double navY = place::boardH - 84, navH = 60, navW = 180;
constexpr double startY = 496;
constexpr double mutedControlAlpha = 0.4;

clips::Shape noteLook(double x, double y) { return K::label(x, y, 200, 26, "Examples", 18, C::muted, true); }

std::string stageSymbol(int lesson) { return "grammar.stage" + std::to_string(lesson); }
std::string boardSymbol(int lesson) { return "grammar.board" + std::to_string(lesson); }

// Named elements of some boards that nothing addresses: each is the
// "Examples" caption of one page, drawn as every other page draws its own.
struct Note {
    int lesson;
    const char* name;
    int page;
};
constexpr Note notes[] = {{4, "z2", 3}, {4, "z3", 4}, {5, "d1", 3}, {5, "d2", 4}, {5, "d3", 5},
                          {6, "s1", 3}, {6, "s2", 4}, {6, "s3", 5}, {6, "s4", 6}};

void makeBoardControls(LibraryBuilder& lib) {
    K::makePillButton(lib, startSymbol, 220, 76, "Start  \u25B6", C::teal);
    K::makePillButton(lib, nextSymbol, navW, navH, "Next  \u203A", C::navy);
    K::makePillButton(lib, prevSymbol, navW, navH, "\u2039  Back", C::navy);
    lib.symbol(noteSymbol, 1).shape(1, 1, noteLook(0, 0));
}

// Board pages are laid out in design pixels from the top of the board,
// inside its margins; every text is measured as the renderer will lay it
// out, so that runs of text stand side by side and nothing is cut off.
constexpr double margin = 40, contentW = place::boardW - 2 * margin;
constexpr double headingY = 104, ruleY = 150, bodyY = 222, mistakeY = 462, bodyEnd = 452;
constexpr double contentEnd = navY - 6;
constexpr unsigned formColour = 0xc2410c;  // the taught form, in tables and examples
constexpr unsigned wrongColour = 0xc62828, rightColour = 0x2e7d32;
constexpr unsigned mistakeFill = 0xfdf0ee;
constexpr int headingSize = 30, ruleSize = 24, tableSize = 24, exampleSize = 24, mistakeSize = 24;
constexpr int smallestSize = 20;  // examples shrink this far before the build gives up
constexpr double rowStep = 36, exampleStep = 44, cellPad = 14;

// Where a page's problem is, for the one message that names it.
struct PageAt {
    int lesson, page;
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("grammar lesson " + std::to_string(lesson) + ", page " + std::to_string(page) + ": " +
                                 what);
    }
};

double widthOf(const std::string& text, int size, bool bold = false) {
    return measureText(text, K::font(size, bold)).width;
}

// A marked text drawn as runs on one line from (x, y): the taught forms
// bold in their own colour. Returns the width it took.
double drawMarked(SymbolBuilder& s, int page, double x, double y, const std::string& marked, int size,
                  unsigned colour) {
    const auto pieces = markedPieces(marked);
    double at = x;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].empty()) continue;
        const bool form = i % 2 == 1;
        const double w = widthOf(pieces[i], size, form);
        s.shape(page, page,
                art::text(at, y, 0, size * 1.4, pieces[i], K::font(size, form), art::rgb(form ? formColour : colour)));
        at += w;
    }
    return at - x;
}

double markedWidth(const std::string& marked, int size) {
    const auto pieces = markedPieces(marked);
    double w = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (!pieces[i].empty()) w += widthOf(pieces[i], size, i % 2 == 1);
    return w;
}

void drawStartPage(SymbolBuilder& s, const L::Board& board, const GrammarLesson& lesson) {
    const double w = place::boardW;
    const PageAt at{board.lesson, 1};
    s.shape(1, 1,
            K::label(60, 112, w - 120, 34, "Grammar lesson " + std::to_string(board.lesson), 24, C::muted, false,
                     clips::TextAlign::Center));
    s.shape(
        1, 1,
        K::label(60, 150, w - 120, 62, std::string(topic(board.lesson)), 44, C::navy, true, clips::TextAlign::Center));
    s.shape(1, 1, art::rect(w / 2 - 60, 222, 120, 4, art::solid(art::rgb(C::accent))));
    s.shape(1, 1, K::label(60, 244, w - 120, 30, "In this lesson", 20, C::muted, true, clips::TextAlign::Center));
    double y = 280;
    for (const auto& topicLine : lesson.covers) {
        if (widthOf(topicLine, 26) > w - 120) at.fail("\"" + topicLine + "\" is too wide for the title page");
        s.shape(1, 1, K::label(60, y, w - 120, 36, topicLine, 26, C::ink, false, clips::TextAlign::Center));
        y += 38;
    }
    const int follow = board.pages - 1;
    const std::string pages = std::to_string(follow) + (follow == 1 ? " page follows." : " pages follow.");
    s.shape(1, 1,
            K::label(60, y + 10, w - 120, 32, pages + " Press Start to listen.", 22, C::muted, false,
                     clips::TextAlign::Center));
    if (y + 10 + 32 > startY) at.fail("the topics run into the Start control");
}

// The table in a rounded box from (margin, top); returns its width.
double drawTable(SymbolBuilder& s, int page, const BoardPage& p, double top) {
    if (p.table.empty()) return 0;
    std::vector<double> columns(p.table.front().size(), 0);
    for (const auto& row : p.table)
        for (std::size_t c = 0; c < row.size(); ++c) columns[c] = std::max(columns[c], markedWidth(row[c], tableSize));
    double w = cellPad;
    for (double c : columns) w += c + 2 * cellPad;
    const double h = double(p.table.size()) * rowStep + 12;
    s.shape(page, page, art::roundRect(margin, top, w, h, 14, art::solid(art::rgb(C::mist))));
    double y = top + 8;
    for (const auto& row : p.table) {
        double x = margin + 2 * cellPad;
        for (std::size_t c = 0; c < row.size(); ++c) {
            drawMarked(s, page, x, y, row[c], tableSize, C::ink);
            x += columns[c] + 2 * cellPad;
        }
        y += rowStep;
    }
    return w;
}

void drawExamples(SymbolBuilder& s, int page, const BoardPage& p, double x, double top, const PageAt& at) {
    const double room = margin + contentW - x;
    int size = exampleSize;
    auto widest = [&] {
        double w = 0;
        for (const auto& e : p.examples) w = std::max(w, markedWidth(e, size));
        return w;
    };
    while (size > smallestSize && widest() > room) --size;
    if (widest() > room)
        at.fail("the examples are " + std::to_string(int(widest() - room)) + " px too wide beside the table");
    double y = top + 34;
    for (const auto& e : p.examples) {
        s.shape(page, page, art::ellipse(x, y + size * 0.45, 8, 8, art::solid(art::rgb(C::accent))));
        drawMarked(s, page, x + 20, y, e, size, C::ink);
        y += exampleStep;
    }
}

// The common mistake, crossed out, and its correction beside it or below.
void drawMistake(SymbolBuilder& s, int page, const BoardPage& p, const PageAt& at) {
    if (p.mistake.wrong.empty()) return;
    const std::string wrongMark = "\u2717 ", rightMark = "\u2713 ";
    const double wrongW = widthOf(p.mistake.wrong, mistakeSize), rightW = widthOf(p.mistake.right, mistakeSize);
    const double markW = widthOf(wrongMark, mistakeSize, true), gap = 40;
    const bool oneLine = markW * 2 + wrongW + gap + rightW <= contentW - 40;
    // A correction on a line of its own takes the box higher, clear of the
    // page's controls.
    const double h = oneLine ? 88 : 110, top = oneLine ? mistakeY : mistakeY - 16;
    if (top + h > contentEnd - 16) at.fail("the common mistake runs into the page's controls");
    if (std::max(wrongW, rightW) + markW > contentW - 40) at.fail("the common mistake is too wide");
    s.shape(page, page, art::roundRect(margin, top, contentW, h, 14, art::solid(art::rgb(mistakeFill))));
    s.shape(page, page, K::label(margin + 20, top + 10, 400, 24, "Common mistake", 18, C::muted, true));
    const double lineY = top + 40;
    double x = margin + 20;
    s.shape(page, page, art::text(x, lineY, 0, 34, wrongMark, K::font(mistakeSize, true), art::rgb(wrongColour)));
    x += markW;
    s.shape(page, page, art::text(x, lineY, 0, 34, p.mistake.wrong, K::font(mistakeSize), art::rgb(wrongColour)));
    s.shape(page, page,
            art::rect(x - 2, lineY + mistakeSize * 0.58, wrongW + 4, 2.5, art::solid(art::rgb(wrongColour))));
    double rx = x + wrongW + gap, ry = lineY;
    if (!oneLine) rx = margin + 20, ry = lineY + 36;
    s.shape(page, page, art::text(rx, ry, 0, 34, rightMark, K::font(mistakeSize, true), art::rgb(rightColour)));
    s.shape(page, page,
            art::text(rx + markW, ry, 0, 34, p.mistake.right, K::font(mistakeSize, true), art::rgb(rightColour)));
}

// Where the examples' "Examples" caption stands on a page.
struct Caption {
    double x, y;
};

Caption drawLessonPage(SymbolBuilder& s, const L::Board& board, int page, const BoardPage& p) {
    const PageAt at{board.lesson, page};
    if (widthOf(plainText(p.heading), headingSize, true) > contentW) at.fail("the heading is too wide");
    s.shape(page, page, K::label(margin, headingY, contentW, 40, plainText(p.heading), headingSize, C::navy, true));
    s.shape(page, page, art::rect(margin, headingY + 42, 80, 4, art::solid(art::rgb(C::accent))));
    const TextExtent rule = measureText(plainText(p.rule), K::font(ruleSize), contentW);
    if (rule.lines > 2) at.fail("the rule takes " + std::to_string(rule.lines) + " lines; it must fit in two");
    s.shape(page, page, K::label(margin, ruleY + 8, contentW, 64, plainText(p.rule), ruleSize, C::ink));
    // A rule of two lines moves the table and the examples down by a little.
    const double top = bodyY + (rule.lines == 2 ? 16 : 0);
    const double tableW = drawTable(s, page, p, top);
    if (top + double(p.table.size()) * rowStep + 12 > bodyEnd) at.fail("the table is too tall");
    if (top + double(p.examples.size()) * exampleStep + 34 > bodyEnd) at.fail("too many examples");
    const double examplesX = tableW > 0 ? margin + tableW + 32 : margin;
    drawExamples(s, page, p, examplesX, top, at);
    drawMistake(s, page, p, at);
    return {examplesX, top};
}

void makeBoard(LibraryBuilder& lib, const L::Board& board, const GrammarLesson& lesson) {
    const int pages = board.pages;
    const double w = place::boardW, h = place::boardH;
    auto& s = lib.symbol(boardSymbol(board.lesson), pages);
    s.shape(1, pages, art::roundRect(0, 6, w, h, 24, art::solid(art::rgb(0x000000, 50))));
    s.shape(1, pages,
            art::outlined(art::roundRect(0, 0, w, h, 24, art::solid(art::rgb(C::paper))), art::rgb(C::mist), 2));
    s.shape(1, pages, art::roundRect(0, 0, w, headerHeight, 24, art::solid(art::rgb(C::navy))));
    s.shape(1, pages, art::rect(0, headerHeight - 24, w, 24, art::solid(art::rgb(C::navy))));
    s.shape(1, pages, K::label(32, 14, 120, 24, "Lesson " + std::to_string(board.lesson), 16, C::onNavyMuted));
    s.shape(1, pages, K::label(32, 36, w - 64, 40, std::string(topic(board.lesson)), 26, C::white, true));
    drawStartPage(s, board, lesson);
    std::vector<Caption> captions(std::size_t(pages + 1), Caption{0, 0});
    for (int page = 2; page <= pages; ++page) {
        const BoardPage& p = lesson.pages[std::size_t(page - 2)];
        captions[std::size_t(page)] = drawLessonPage(s, board, page, p);
        const bool noted = std::any_of(std::begin(notes), std::end(notes),
                                       [&](const Note& n) { return n.lesson == board.lesson && n.page == page; });
        if (!noted && !p.examples.empty())
            s.shape(page, page, noteLook(captions[std::size_t(page)].x, captions[std::size_t(page)].y));
    }
    for (int page = 1; page <= pages; ++page)
        s.shape(page, page,
                K::label(w / 2 - 100, navY + 16, 200, 30, std::to_string(page) + " / " + std::to_string(pages), 20,
                         C::muted, false, clips::TextAlign::Center));
    for (const Note& note : notes)
        if (note.lesson == board.lesson)
            s.childAt(note.name, noteSymbol, note.page, note.page, captions[std::size_t(note.page)].x,
                      captions[std::size_t(note.page)].y);
    s.childAt(std::string(N::boardStart), startSymbol, 1, 1, (w - 220) / 2, startY);
    // One element each over all pages, so the controls keep their wiring
    // from page to page.
    // Back stands faded on the first page, where there is nothing to go back
    // to; its element and wiring stay the same on every page.
    s.child(std::string(N::boardPrevious), prevSymbol, 1, pages,
            {art::at(1, 32, navY, mutedControlAlpha), art::at(2, 32, navY, 1)});
    s.childAt(std::string(N::boardNext), nextSymbol, 1, pages, w - 32 - navW, navY);
}

void makeStage(LibraryBuilder& lib, const L::Board& board) {
    const int frames = L::stage::frames;
    auto& s = lib.symbol(stageSymbol(board.lesson), frames);
    labelFromTable(s, N::stage(board.lesson));
    // Frame 1 draws nothing: a closed stage leaves the boards below it seen.
    const auto keys = K::comeAndGo(place::boardX, place::boardY, 60, 0, L::stage::openingFirst, L::stage::open - 1,
                                   L::stage::closingFirst, frames);
    s.child(N::leaf(N::board(board.lesson)), boardSymbol(board.lesson), L::stage::openingFirst, frames, keys);
}

}  // namespace

void buildStages(LibraryBuilder& lib, const GrammarCourse& grammar) {
    makeBoardControls(lib);
    auto& stages = lib.symbol(stagesSymbol, 1);
    // Opening tab k opens lessons 1 … 7 − k together; the highest of them is
    // the one asked for, so higher lessons stack above lower ones.
    for (const auto& board : L::boards) {
        makeBoard(lib, board, grammar.lessons[std::size_t(board.lesson - 1)]);
        makeStage(lib, board);
        stages.child(N::leaf(N::stages) + std::to_string(board.lesson), stageSymbol(board.lesson), 1, 1);
    }
}

}  // namespace coursec::grammar
