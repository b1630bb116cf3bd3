/*
 * Builds the vocabulary panel: for each block in the layout table it makes a lesson's card, runs
 * that card and a dimming layer in and out, and places an exit control. Entry positions are worked
 * out first as plain numbers, so text that would not fit stops the build instead of being drawn
 * badly. Those entries become one tall symbol, a list symbol slides it behind a fixed window, and
 * the page symbol sets the list on the card beside its arrows. The parts refer to each other by
 * symbol name, with the lesson number in the names that differ per lesson.
 */
#include "tools/coursec/builders/ConversationVocabulary.h"
#include "tools/coursec/TableLabels.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/ArtKit.h"
#include "tools/coursec/builders/ConversationPalette.h"
#include "tools/coursec/builders/ConversationParts.h"
#include "tools/coursec/builders/ConversationShapes.h"
#include "tools/coursec/builders/ConversationText.h"

namespace coursec::conversation {

namespace N = content::names;

namespace vocabulary {

std::string headingOf(const LessonData& lesson) { return "Vocabulary \u2013 " + lesson.title; }

// Adding one before halving rounds up, so an odd last entry still gets a row: 17 entries make 9
// rows, and none make 0.
int rowsOf(const LessonData& lesson) { return int(lesson.vocabulary.size() + 1) / 2; }

// One position for each row that can stand at the top while the window stays full. The window
// holds 8 rows, so 9 rows give 2 positions; 8 or fewer, or an empty list, are held at 1, which
// keeps the list symbol from having no frames.
int scrollPositions(const LessonData& lesson) { return std::max(1, rowsOf(lesson) - visibleRows + 1); }

// The result has one place per entry in the same order, which buildEntries relies on to pair them
// by index. The first entry that does not fit ends the whole build.
std::vector<EntryPlace> placeEntries(const LessonData& lesson) {
    const auto& entries = lesson.vocabulary;
    std::vector<EntryPlace> places;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        auto fail = [&](const std::string& what) {
            throw std::runtime_error("vocabulary of lesson " + std::to_string(lesson.number) + ", \"" + e.word +
                                     "\": " + what);
        };
        EntryPlace p;
        // Left then right, row by row, so the order reads the same however
        // far the list is scrolled.
        const int column = int(i) % 2, row = int(i) / 2;
        // Entry 3 is in column 1, row 1, so it goes to x = 88 + 576 = 664 and y = 66. The y counts
        // from the top of the list, not of the screen, because the list is moved as a whole later.
        p.x = marginX + column * (columnWidth + columnGap);
        p.y = row * rowHeight;
        // Measured with the same weight and size that buildEntries draws the word in; changing one
        // without the other would open a gap or make the two texts overlap.
        p.partOfSpeechX = p.x + textWidth(e.word, Weight::Bold, wordSize) + partOfSpeechGap;
        if (p.partOfSpeechX + textWidth(e.partOfSpeech, Weight::Regular, partOfSpeechSize) > p.x + columnWidth)
            fail("the word and its part of speech are wider than a column");
        p.meaningY = p.y + textHeight(1, wordSize) + 1;
        // Takes the first size that fits, so the sizes must run from largest to smallest for the
        // meaning to be as large as it can be.
        for (double size : meaningSizes)
            if (textWidth(e.meaning, Weight::Regular, size) <= columnWidth) {
                p.meaningSize = size;
                break;
            }
        // The size is still its initial 0 only when the loop found none that fits, so 0 must not
        // be used as a real size.
        if (p.meaningSize == 0) fail("the meaning is wider than a column");
        if (p.meaningY + textHeight(1, p.meaningSize) > p.y + rowHeight) fail("the entry is taller than its row");
        places.push_back(p);
    }
    return places;
}

}  // namespace vocabulary

namespace {

namespace V = vocabulary;

std::string pageSymbol(int lesson) { return "conv.vocpage" + std::to_string(lesson); }

std::string entriesSymbol(int lesson) { return "conv.vocentries" + std::to_string(lesson); }
std::string listSymbol(int lesson) { return "conv.voclist" + std::to_string(lesson); }

// The entries, from the top of the list.
void buildEntries(LibraryBuilder& library, const LessonData& lesson) {
    // A single frame holds all the entries, including those outside the window; scrolling moves
    // this symbol and never redraws it.
    auto& entries = library.symbol(entriesSymbol(lesson.number), 1).startsStopped();
    const auto places = V::placeEntries(lesson);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const auto& e = lesson.vocabulary[i];
        const auto& p = places[i];
        entries.shape(1, 1,
                      art::text(p.x, p.y, 0, textHeight(1, V::wordSize), e.word, fontName(Weight::Bold, V::wordSize),
                                palette::ink));
        // Set on the word's baseline: the smaller italics sit lower in the line.
        const double drop = (textHeight(1, V::wordSize) - textHeight(1, V::partOfSpeechSize)) * 0.8;
        // The drop is 0.8 of the difference in line height, taking the baseline to lie about that
        // far down a line, so both texts stand on one line despite their sizes.
        entries.shape(1, 1,
                      art::text(p.partOfSpeechX, p.y + drop, 0, textHeight(1, V::partOfSpeechSize), e.partOfSpeech,
                                fontName(Weight::Regular, V::partOfSpeechSize, true), palette::partOfSpeech));
        entries.shape(1, 1,
                      art::text(p.x, p.meaningY, 0, textHeight(1, p.meaningSize), e.meaning,
                                fontName(Weight::Regular, p.meaningSize), palette::inkSoft));
    }
}

// The list is a window onto the entries: frame F shows them from row F on.
// It rests on frame 1; the scroll controls step it.
void buildList(LibraryBuilder& library, const LessonData& lesson) {
    const int positions = V::scrollPositions(lesson);
    auto& list = library.symbol(listSymbol(lesson.number), positions).startsStopped();
    std::vector<clips::Keyframe> keys;
    // Each frame lifts the entries by one more row: frame 1 leaves them at 0 and frame 3 puts them
    // at -132, with row 3 at the top.
    for (int f = 1; f <= positions; ++f) keys.push_back(art::at(f, 0, -(f - 1) * V::rowHeight));
    // The window is a whole number of rows high, 8 × 66 = 528, so no scroll position cuts a row in
    // half.
    list.child("", entriesSymbol(lesson.number), 1, positions, keys)
        .clipLast(0, 0, content::layout::designWidth, V::visibleRows * V::rowHeight);
}

// A round control with a chevron pointing up or down.
void buildScrollControl(LibraryBuilder& library, const std::string& name, bool up) {
    const double s = V::scrollSize, r = s / 2, a = s * 0.16;
    auto& b = library.symbol(name, 3).kind(clips::SymbolKind::Button);
    // y grows downwards, so the tip of an upward chevron has the smaller y. With s = 56, r is 28
    // and a is 8.96: pointing up, the tip is near 20.8 and the base near 33.4; pointing down, they
    // are near 35.2 and 22.6.
    const double tip = up ? r - a * 0.8 : r + a * 0.8, base = up ? r + a * 0.6 : r - a * 0.6;
    const std::string chevron = "M" + std::to_string(r - a * 1.4) + " " + std::to_string(base) + " L" +
                                std::to_string(r) + " " + std::to_string(tip) + " L" + std::to_string(r + a * 1.4) +
                                " " + std::to_string(base);
    const clips::Rgba fills[] = {palette::paper, palette::paperBand, palette::paperEdge};
    // Each of the button's three frames has its own fill, and the ring changes colour after the
    // first; the chevron is added after the disc so that it lies on top.
    for (int f = 1; f <= 3; ++f) {
        b.shape(f, f,
                art::outlined(art::ellipse(1, 1, s - 2, s - 2, art::solid(fills[f - 1])),
                              f == 1 ? palette::paperEdge : palette::partOfSpeech, 2));
        b.shape(f, f, art::outlined(art::path(chevron, clips::Paint{}), palette::ink, 4));
    }
}

void buildPage(LibraryBuilder& library, const LessonData& lesson) {
    buildEntries(library, lesson);
    buildList(library, lesson);
    auto& page = library.symbol(pageSymbol(lesson.number), 1).startsStopped();
    // Shapes stack in the order they are added: the shadow, the card over it, then the band and
    // the accent line on the card.
    page.shape(1, 1,
               art::roundRect(V::cardX + 6, V::cardY + 10, V::cardW, V::cardH, V::cardRadius,
                              art::solid(art::rgb(0x000000, 70))));
    page.shape(
        1, 1,
        art::outlined(art::roundRect(V::cardX, V::cardY, V::cardW, V::cardH, V::cardRadius, art::solid(palette::paper)),
                      palette::paperEdge, 2));
    // Inset by 1 on each side, with a radius 1 smaller, so the band follows the card's corners and
    // leaves its outline showing.
    page.shape(1, 1,
               art::path(roundedTop(V::cardX + 1, V::cardY + 1, V::cardW - 2, V::bandHeight, V::cardRadius - 1),
                         art::solid(palette::paperBand)));
    page.shape(1, 1, art::rect(V::cardX + 1, V::cardY + V::bandHeight, V::cardW - 2, 4, art::solid(palette::accent)));
    // The width ends the heading 16 short of the up arrow: 1008 - 16 - 88 = 904.
    page.shape(1, 1,
               art::text(V::marginX, V::headingY, V::scrollUpX - 16 - V::marginX, textHeight(1, V::headingSize),
                         V::headingOf(lesson), fontName(Weight::Bold, V::headingSize), palette::ink));
    const std::string count = std::to_string(lesson.vocabulary.size()) + " words and phrases";
    // This changes only the hint in the subheading; both arrows are placed even when there is a
    // single position.
    const bool scrolls = V::scrollPositions(lesson) > 1;
    page.shape(1, 1,
               art::text(V::marginX, V::subheadingY, 900, textHeight(1, V::subheadingSize),
                         "Lesson " + std::to_string(lesson.number) + " \u00b7 " + count +
                             (scrolls ? " \u00b7 the arrows show more" : ""),
                         fontName(Weight::Regular, V::subheadingSize), palette::inkSoft));
    // Placed at x = 0 because the entries already include the left margin in their own x.
    page.childAt(N::leaf(N::vocabularyList), listSymbol(lesson.number), 1, 1, 0, V::rowsTop);
    page.childAt(N::leaf(N::vocabularyUp), "conv.vocup", 1, 1, V::scrollUpX, V::scrollY);
    page.childAt(N::leaf(N::vocabularyDown), "conv.vocdown", 1, 1, V::scrollDownX, V::scrollY);
}

// Twelve frames, resting on 1; pointing at it plays 2–6 (it grows and
// warms), leaving plays 7–12 back to 1. Drawn around its centre so that it
// grows in place.
void buildExit(LibraryBuilder& library) {
    constexpr int frames = 12, hoverIn = 6;
    auto& exit = library.symbol("conv.exitt", frames).startsStopped().stop(1).stop(hoverIn);
    const double r = V::exitSize / 2;
    // Keys 1 and 2 show the same picture, as do 6 and 7, so movement happens only from 2 to 6 and
    // from 7 to 12. The shadow, disc and cross share these keys and therefore grow together.
    auto grow = [&](double big) {
        return std::vector<clips::Keyframe>{art::scaled(1, 0, 0, 1, 1, false), art::scaled(2, 0, 0, 1, 1, true),
                                            art::scaled(hoverIn, 0, 0, big, 1, false),
                                            art::scaled(hoverIn + 1, 0, 0, big, 1, true),
                                            art::scaled(frames, 0, 0, 1, 1, false)};
    };
    exit.shape(1, frames, art::ellipse(-r, -r + 3, 2 * r, 2 * r, art::solid(art::rgb(0x000000, 60))), grow(1.12));
    exit.shape(1, frames, art::ellipse(-r, -r, 2 * r, 2 * r, art::solid(palette::ink)), grow(1.12));
    // Fades a second disc in over the dark one. It must reach the same 1.12 as the others, or a
    // dark rim would show around it.
    std::vector<clips::Keyframe> glow = {art::at(1, 0, 0, 0, false), art::at(2, 0, 0, 0, true),
                                         art::scaled(hoverIn, 0, 0, 1.12, 1, false),
                                         art::scaled(hoverIn + 1, 0, 0, 1.12, 1, true), art::at(frames, 0, 0, 0)};
    exit.shape(1, frames, art::ellipse(-r, -r, 2 * r, 2 * r, art::solid(palette::partOfSpeech)), glow);
    const double a = r * 0.38;
    clips::Shape cross = art::path("M" + std::to_string(-a) + " " + std::to_string(-a) + " L" + std::to_string(a) +
                                       " " + std::to_string(a) + " M" + std::to_string(a) + " " + std::to_string(-a) +
                                       " L" + std::to_string(-a) + " " + std::to_string(a),
                                   clips::Paint{});
    exit.shape(1, frames, art::outlined(cross, palette::paper, 6), grow(1.12));
}

// Maps 0 to 0 and 1 to 1, fast at first and slow at the end: halfway through the time, 0.875 of
// the way is done.
double easeOut(double t) { return 1 - (1 - t) * (1 - t) * (1 - t); }

// The page rises into place and grows to full size about the screen's
// centre; closing runs the same way back.
clips::Keyframe pageAt(int frame, double shown) {
    // Scaling works from the top left corner, so the offsets bring the centre back. On a 1280 by
    // 800 screen with shown = 0, the scale is 0.94 and the page sits at 38.4, 72, of which 48 is
    // the rise; with shown = 1 it sits at 0, 0 in full size.
    const double scale = 0.94 + 0.06 * shown;
    const double cx = content::layout::designWidth / 2, cy = content::layout::designHeight / 2;
    return art::scaled(frame, cx * (1 - scale), cy * (1 - scale) + 48 * (1 - shown), scale, shown, true);
}

// Gives every frame its own key, since the easing is a curve. The rest frame gets none, as nothing
// of the block is shown there.
std::vector<clips::Keyframe> runKeys(const content::layout::VocabularyBlock& b, bool fadeOnly) {
    std::vector<clips::Keyframe> keys;
    const int opening = b.open - b.rest, closing = b.end - b.open;
    for (int f = b.rest + 1; f <= b.end; ++f) {
        // With rest 1, open 11 and end 21, frame 2 gives 0, frame 11 gives 1, frame 12 gives 0.729
        // and frame 21 gives 0. Closing is thus also quickest at its start. The opening must span
        // at least two frames, or the division is 0 by 0.
        const double shown =
            f <= b.open ? easeOut(double(f - b.rest - 1) / (opening - 1)) : 1 - easeOut(double(f - b.open) / closing);
        keys.push_back(fadeOnly ? art::at(f, 0, 0, shown, true) : pageAt(f, shown));
    }
    return keys;
}

// The exit control is one element over every open frame, moved off screen
// between them, because the tree check finds the control by its first
// element and needs that one to cover each block's open frame.
// Each open page has an exit of its own, made afresh when the page opens
// and gone once its closing run starts.
void placeExit(SymbolBuilder& voc) {
    // Each block's element covers its open frame alone, so no exit shows during the opening and
    // closing runs. The position is the control's centre, because its symbol is drawn around 0, 0.
    for (const auto& block : content::layout::vocabularyBlocks)
        voc.childAt(N::leaf(N::vocabularyExit), "conv.exitt", block.open, block.open, V::exitX, V::exitY);
}

}  // namespace

void buildVocabulary(LibraryBuilder& library, const CourseData& course) {
    namespace L = content::layout;
    buildExit(library);
    buildScrollControl(library, "conv.vocup", true);
    buildScrollControl(library, "conv.vocdown", false);
    // This reference is kept while buildPage adds more symbols, so the library must not move its
    // symbols as it grows.
    auto& voc = library.symbol(N::leaf(N::vocabularyPanel), L::vocabulary::frames);
    labelFromTable(voc, N::vocabularyPanel);
    for (std::size_t k = 0; k < L::vocabularyBlocks.size(); ++k) {
        const auto& block = L::vocabularyBlocks[k];
        // Blocks and lessons are paired by position, not by lesson number. Fewer lessons than
        // blocks makes at() throw; lessons beyond the last block get no page.
        const LessonData& lesson = course.lessons.at(k);
        buildPage(library, lesson);
        // The dimming layer only fades, staying full size so that it covers the screen's edges
        // while the page above it grows.
        voc.shape(block.rest + 1, block.end,
                  art::rect(0, 0, L::designWidth, L::designHeight, art::solid(palette::scrim)), runKeys(block, true));
        voc.child(N::leaf(N::vocabularyPage), pageSymbol(lesson.number), block.rest + 1, block.end,
                  runKeys(block, false));
    }
    // Comes after the loop so that the exits lie above every page.
    placeExit(voc);
}

}  // namespace coursec::conversation
