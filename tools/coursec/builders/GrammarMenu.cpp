// The topic menu `grammer`: the section's frame and title, the six tabs
// (tab k opens grammar lesson 7 − k) and the section's exit clip.

#include <algorithm>
#include <string>
#include <vector>

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/ArtKit.h"
#include "tools/coursec/TableLabels.h"
#include "tools/coursec/builders/GrammarParts.h"
#include "tools/coursec/builders/GrammarQuizRecorderKit.h"

namespace coursec::grammar {

namespace N = content::names;

namespace L = content::layout;
namespace K = sectionkit;
namespace C = sectionkit::colour;

namespace {

constexpr const char* exitClipSymbol = "grammar.exitClip";
constexpr const char* exitControlSymbol = "grammar.exit";
constexpr const char* targetSymbol = "grammar.tab.target";
constexpr const char* hoverButtonSymbol = "grammar.tab.hoverButton";
constexpr const char* markSymbol = "grammar.tab.mark";
constexpr double controlSize = 56;  // the tab's round controls
constexpr double controlX = place::tabW - 60, controlY = (place::tabH - controlSize) / 2;

std::string tabSymbol(int k) { return "grammar.tab" + std::to_string(k); }
std::string captionSymbol(int k) { return tabSymbol(k) + ".caption"; }
std::string hoverSymbol(std::string_view hoverIn) { return "grammar.tab.hover." + std::string(hoverIn); }

// The menu lists lesson 1 at the top, so tab 6 comes first and tab 1 last:
// opening lesson N opens lessons 1 … N, a run from the top of the list.
int rowOfTab(int k) { return 6 - k; }

std::string chevron(double cx, double cy, double a) {
    return "M " + std::to_string(cx - a / 2) + " " + std::to_string(cy - a) + " L " + std::to_string(cx + a / 2) + " " +
           std::to_string(cy) + " L " + std::to_string(cx - a / 2) + " " + std::to_string(cy + a);
}

std::string cross(double cx, double cy, double a) {
    return "M " + std::to_string(cx - a) + " " + std::to_string(cy - a) + " L " + std::to_string(cx + a) + " " +
           std::to_string(cy + a) + " M " + std::to_string(cx + a) + " " + std::to_string(cy - a) + " L " +
           std::to_string(cx - a) + " " + std::to_string(cy + a);
}

// The round "›" that invites a click, drawn from (0, 0).
void drawChevronDisc(SymbolBuilder& s, int first, int last, unsigned fill, std::vector<clips::Keyframe> keys = {}) {
    const double r = controlSize / 2;
    s.shape(first, last, art::ellipse(0, 0, controlSize, controlSize, art::solid(art::rgb(fill))), keys);
    s.shape(first, last, art::outlined(art::path(chevron(r + 2, r, 11), clips::Paint{}), art::rgb(C::white), 5), keys);
}

void makeTabControls(LibraryBuilder& lib) {
    auto& button = lib.symbol(hoverButtonSymbol, 3).kind(clips::SymbolKind::Button);
    drawChevronDisc(button, 1, 1, C::teal);
    drawChevronDisc(button, 2, 2, 0x3fb5a6);
    drawChevronDisc(button, 3, 3, 0x1f7a6f);

    // Shown while the tab is open: the way to close its board again.
    auto& target = lib.symbol(targetSymbol, 1);
    const double r = controlSize / 2;
    target.shape(1, 1,
                 art::outlined(art::ellipse(0, 0, controlSize, controlSize, art::solid(art::rgb(C::navy))),
                               art::rgb(C::white), 3));
    target.shape(1, 1, art::outlined(art::path(cross(r, r, 9), clips::Paint{}), art::rgb(C::white), 5));

    // The named element one tab carries and nothing addresses draws
    // nothing, so that every tab looks alike at rest.
    lib.symbol(markSymbol, 1);

    // One hover symbol for each pair of in and out labels the tabs use.
    std::vector<std::string_view> made;
    for (const auto& tab : L::tabs) {
        const std::string_view in = tab.hoverIn;
        const std::string out(tab.hoverOut);
        if (std::find(made.begin(), made.end(), in) != made.end()) continue;
        made.push_back(in);
        auto& hover = lib.symbol(hoverSymbol(in), L::tab::hoverFrames)
                          .startsStopped()
                          .label(std::string(in), L::tab::hoverInFrame)
                          .label(out, L::tab::hoverOutFrame)
                          .stop(1)
                          .stop(L::tab::hoverOutFrame - 1)
                          .stop(L::tab::hoverFrames);
        const int inEnd = L::tab::hoverOutFrame - 1;
        const std::vector<clips::Keyframe> glow = {
            art::at(1, 0, 0, 0), art::at(L::tab::hoverInFrame, 0, 0, 0, true), art::at(inEnd, 0, 0, 1),
            art::at(L::tab::hoverOutFrame, 0, 0, 1, true), art::at(L::tab::hoverFrames, 0, 0, 0)};
        hover.shape(
            1, L::tab::hoverFrames,
            art::outlined(art::roundRect(0, 0, place::tabW, place::tabH, 18, art::solid(art::rgb(C::accent, 50))),
                          art::rgb(C::accent), 3),
            glow);
    }
}

void makeCaption(LibraryBuilder& lib, const L::Tab& tab) {
    const int frames = L::tab::captionFrames;
    const int lesson = tab.stage;
    auto& s = lib.symbol(captionSymbol(tab.number), frames);
    s.child(std::string(tab.hoverClip), hoverSymbol(tab.hoverIn), 1, frames);
    const auto appear = K::fade(0, 0, 3, 16, 0, 1);
    s.shape(1, frames, art::ellipse(12, 24, 48, 48, art::solid(art::rgb(C::navy))), appear);
    s.shape(1, frames, K::label(12, 34, 48, 28, std::to_string(lesson), 20, C::white, true, clips::TextAlign::Center),
            appear);
    s.shape(1, frames, K::label(70, 12, 164, 20, "Lesson " + std::to_string(lesson), 14, C::muted), appear);
    s.shape(1, frames, K::label(70, 32, 164, 60, std::string(topic(lesson)), 18, C::ink, true), appear);
    // The chevron fades in where the hover button will stand, so the button
    // arriving on its wiring frame does not pop.
    if (tab.captionWiresOn > 1)
        drawChevronDisc(s, 1, tab.captionWiresOn - 1, C::teal,
                        K::fade(controlX, controlY, 8, tab.captionWiresOn - 1, 0, 1));
    s.childAt(std::string(tab.hoverButton), hoverButtonSymbol, tab.captionWiresOn, frames, controlX, controlY);
}

// Keyframes that slide a tab's part in from the left, one row after another.
std::vector<clips::Keyframe> slideIn(double x, double y, int row) {
    const int start = 1 + 3 * row, arrive = 20 + 3 * row;
    std::vector<clips::Keyframe> keys;
    if (start > 1) keys.push_back(art::at(1, x - 360, y, 0));
    keys.push_back(art::at(start, x - 360, y, 0, true));
    keys.push_back(art::at(arrive, x, y, 1));
    return keys;
}

void makeTab(LibraryBuilder& lib, const L::Tab& tab) {
    const int end = tab.endFrame;
    const int row = rowOfTab(tab.number);
    auto& s = lib.symbol(tabSymbol(tab.number), end);
    labelFromTable(s, N::tab(tab.number));
    const auto slide = slideIn(0, 0, row);
    s.shape(1, end, art::roundRect(0, 4, place::tabW, place::tabH, 18, art::solid(art::rgb(0x000000, 45))), slide);
    s.shape(1, end,
            art::outlined(art::roundRect(0, 0, place::tabW, place::tabH, 18, art::solid(art::rgb(C::paper))),
                          art::rgb(C::mist), 2),
            slide);
    // The open look: an accent card with a pointer towards the board.
    const std::vector<clips::Keyframe> open = {art::at(L::tab::openingFirst, 0, 0, 0, true),
                                               art::at(L::tab::openRest - 1, 0, 0, 1),
                                               art::at(L::tab::closingFirst, 0, 0, 1, true), art::at(end, 0, 0, 0)};
    s.shape(L::tab::openingFirst, end,
            art::outlined(art::roundRect(0, 0, place::tabW, place::tabH, 18, art::solid(art::rgb(C::accentSoft))),
                          art::rgb(C::accent), 3),
            open);
    s.shape(L::tab::openingFirst, end, art::path("M 300 34 L 318 48 L 300 62 Z", art::solid(art::rgb(C::accent))),
            open);
    s.child(std::string(tab.caption), captionSymbol(tab.number), 1, end, slide);
    if (tab.number == 5) s.child("movieClip_8", markSymbol, 1, end, slideIn(48, 14, row));
    s.childAt(std::string(tab.target), targetSymbol, L::tab::openingFirst, end, controlX, controlY);
}

void makeExitClip(LibraryBuilder& lib) {
    K::makeCloseControl(lib, exitControlSymbol);
    const int wire = L::exitClip::wire, frames = L::exitClip::frames;
    auto& s = lib.symbol(exitClipSymbol, frames);
    // Until the exit can be used it shows as a quiet outline of itself.
    const double r = K::closeControlSize / 2;
    s.shape(1, wire - 1,
            art::outlined(art::ellipse(-r, -r, 2 * r, 2 * r, art::solid(art::rgb(C::white, 40))),
                          art::rgb(C::white, 160), 3),
            K::fade(0, 0, 6, 30, 0, 1));
    s.shape(1, wire - 1, art::outlined(art::path(cross(0, 0, 12), clips::Paint{}), art::rgb(C::white, 160), 5),
            K::fade(0, 0, 6, 30, 0, 1));
    s.childAt(N::leaf(N::grammarExit), exitControlSymbol, wire, frames, 0, 0);
    // A ring goes out once as the control becomes live.
    s.shape(wire, frames, art::outlined(art::ellipse(-r, -r, 2 * r, 2 * r, clips::Paint{}), art::rgb(C::accent), 3),
            {art::scaled(wire, 0, 0, 1.0, 1, true), art::scaled(frames, 0, 0, 1.5, 0)});
}

}  // namespace

void buildMenu(LibraryBuilder& lib) {
    makeTabControls(lib);
    for (const auto& tab : L::tabs) {
        makeCaption(lib, tab);
        makeTab(lib, tab);
    }
    makeExitClip(lib);

    const int first = L::menu::openingFirst, last = L::menu::frames;
    auto& menu = lib.symbol(menuSymbol, L::menu::frames);
    // The veil hides the main screen until the backdrop, held once the exit
    // is live (the exit clip's frame 43 is the menu's frame 44), has faded in.
    menu.shape(
        first, last, art::rect(0, 0, 1280, 800, art::solid(art::rgb(C::veil))),
        {art::at(first, 0, 0, 0, true), art::at(14, 0, 0, 0.85), art::at(44, 0, 0, 0.85, true), art::at(62, 0, 0, 0)});
    const auto drop = K::comeAndGo(0, 0, 0, -place::titleHeight, first, 14);
    menu.shape(first, last, art::rect(0, 0, 1280, place::titleHeight, art::solid(art::rgb(C::navy))), drop);
    menu.shape(first, last, art::rect(0, place::titleHeight - 4, 1280, 4, art::solid(art::rgb(C::accent))), drop);
    menu.shape(first, last, K::label(32, 22, 300, 50, "Grammar", 34, C::white, true), drop);
    menu.shape(first, last, K::label(236, 36, 800, 30, "Six short lessons, each explained aloud", 18, C::onNavyMuted),
               drop);
    // Until a lesson is open the board area says what to do.
    const auto hint = K::fade(0, 0, 10, 26, 0, 1);
    menu.shape(first, last,
               art::outlined(art::roundRect(place::boardX, place::boardY, place::boardW, place::boardH, 24,
                                            art::solid(art::rgb(C::paper, 235))),
                             art::rgb(C::mist), 2),
               hint);
    menu.shape(first, last,
               art::path("M 380 354 L 412 330 L 412 346 L 462 346 L 462 362 L 412 362 L 412 378 Z",
                         art::solid(art::rgb(C::accent))),
               hint);
    menu.shape(first, last,
               K::label(place::boardX + 80, place::boardY + 230, place::boardW - 160, 60, "Choose a lesson", 36,
                        C::navy, true, clips::TextAlign::Center),
               hint);
    menu.shape(first, last,
               K::label(place::boardX + 100, place::boardY + 300, place::boardW - 200, 80,
                        "Choose a lesson on the left to open its board, then press Start to hear it explained.", 22,
                        C::muted, false, clips::TextAlign::Center),
               hint);
    menu.child(N::leaf(N::stages), stagesSymbol, first, last);
    for (const auto& tab : L::tabs)
        menu.childAt(N::leaf(N::tab(tab.number)), tabSymbol(tab.number), first, last, place::tabX,
                     place::tabTop + place::tabStep * rowOfTab(tab.number));
    menu.childAt("", exitClipSymbol, first, last, place::exitX, place::exitY);
}

}  // namespace coursec::grammar
