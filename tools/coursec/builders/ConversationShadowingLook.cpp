// How shadowing looks: four controls in the main screen's own card style,
// two either side of the transport under the sentence strip, a message line
// under them, and the comparison card that lies over the speaker's picture
// and the settings while the learner compares.

#include <cmath>

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/ArtKit.h"
#include "tools/coursec/builders/ConversationShadowing.h"
#include "tools/coursec/builders/MainScreenControls.h"
#include "tools/coursec/builders/MainScreenIcons.h"
#include "tools/coursec/builders/MainScreenStyle.h"

namespace coursec::conversation {

namespace {

namespace N = content::names;
namespace S = content::layout::shadowing;
namespace ms = coursec::mainscreen;
using ms::Art;
using ms::num;

// Each control is a touch target of 56 × 72, the transport's height; their
// places inside "shadow", whose corner the root puts at the strip's left
// edge on the transport's row.
constexpr double controlW = 58, controlH = 72;
constexpr double controlX[] = {0, 62, 560, 622};
constexpr double messageY = 78, messageH = 26, rowWidth = 680;

constexpr clips::Rgba transparent{0, 0, 0, 0};
constexpr clips::Rgba modelInk{120, 190, 255, 255};  // sky blue
constexpr clips::Rgba takeInk{255, 178, 62, 255};    // the accent's amber

clips::Shape strokedPath(const std::string& d, clips::Rgba c, double width) {
    return art::outlined(art::path(d, art::solid(transparent)), c, width);
}

// A circular arrow: three quarters of a ring and its head.
Art againIcon(double cx, double cy, double size, clips::Rgba c) {
    const double r = size * 0.34, w = size * 0.1;
    const double x0 = cx + r, y0 = cy, x1 = cx, y1 = cy - r;
    Art a{strokedPath("M" + num(x0) + " " + num(y0) + "A" + num(r) + " " + num(r) + " 0 1 1 " + num(x1) + " " + num(y1),
                      c, w)};
    const double h = size * 0.2;
    a.push_back(art::path("M" + num(x1 + h) + " " + num(y1) + "L" + num(x1 - h * 0.2) + " " + num(y1 - h) + "L" +
                              num(x1 - h * 0.2) + " " + num(y1 + h) + "Z",
                          art::solid(c)));
    return a;
}

// A tortoise: a domed shell, a head and two feet.
Art slowIcon(double cx, double cy, double size, clips::Rgba c) {
    const double w = size * 0.72, h = size * 0.4, left = cx - w / 2 - size * 0.06, base = cy + size * 0.12;
    Art a{art::path("M" + num(left) + " " + num(base) + "A" + num(w / 2) + " " + num(h) + " 0 0 1 " + num(left + w) +
                        " " + num(base) + "Z",
                    art::solid(c))};
    const double head = size * 0.18;
    a.push_back(art::ellipse(left + w - head * 0.3, base - head * 1.1, head, head, art::solid(c)));
    const double foot = size * 0.12;
    a.push_back(art::roundRect(left + w * 0.12, base, foot, foot, foot / 3, art::solid(c)));
    a.push_back(art::roundRect(left + w * 0.72, base, foot, foot, foot / 3, art::solid(c)));
    return a;
}

// A speech bubble with the lines of a sentence in it.
Art sayItIcon(double cx, double cy, double size, clips::Rgba c) {
    const double w = size * 0.84, h = size * 0.6, x = cx - w / 2, y = cy - size * 0.4;
    Art a{art::roundRect(x, y, w, h, size * 0.14, art::solid(c)),
          art::path("M" + num(x + w * 0.22) + " " + num(y + h - 1) + "L" + num(x + w * 0.16) + " " +
                        num(y + h + size * 0.22) + "L" + num(x + w * 0.46) + " " + num(y + h - 1) + "Z",
                    art::solid(c))};
    return a;
}

// Two rows of bars of different heights: the model over the take.
Art compareIcon(double cx, double cy, double size, clips::Rgba c) {
    Art a;
    const double bar = size * 0.13, gap = size * 0.07, left = cx - 2.5 * bar - 2 * gap;
    const double top[] = {0.3, 0.55, 0.4, 0.2, 0.45}, bottom[] = {0.2, 0.45, 0.5, 0.3, 0.35};
    for (int i = 0; i < 5; ++i) {
        const double x = left + i * (bar + gap);
        const double ht = size * 0.7 * top[i], hb = size * 0.7 * bottom[i];
        a.push_back(art::roundRect(x, cy - ht - size * 0.04, bar, ht, bar / 3, art::solid(c)));
        a.push_back(art::roundRect(x, cy + size * 0.04, bar, hb, bar / 3, art::solid(c)));
    }
    return a;
}

// An icon above its word, as on the settings' controls, in a type a
// little smaller so that "Compare" fits the narrower card on one line.
Art face(const ms::IconFn& icon, const std::string& word, clips::Rgba ink) {
    const int px = 11;
    const double wordH = ms::lineHeight(px);
    Art a = icon(controlW / 2, 6 + (controlH - wordH - 6) / 2, (controlH - wordH - 6) * 0.62, ink);
    a.push_back(ms::line(-4, controlH - wordH - 8, controlW + 8, wordH, word, px, true, ink));
    return a;
}

// Faces: at rest, under way (the accent card), and not available (muted).
void addControl(LibraryBuilder& library, SymbolBuilder& shadow, std::string_view path, double x, const ms::IconFn& icon,
                const std::string& word) {
    const std::string instance(path.substr(N::shadow.size() + 1));
    auto& control = library.symbol("shadow." + instance, S::faceFrames).startsStopped();
    auto addFace = [&](int frame, ms::CardLook look, clips::Rgba ink) {
        control.shape(frame, frame, ms::card(0, 0, controlW, controlH, look));
        ms::draw(control, frame, frame, face(icon, word, ink));
    };
    addFace(S::faceRest, ms::CardLook::Plain, ms::palette::ink());
    addFace(S::faceActive, ms::CardLook::Accent, ms::palette::onAccent());
    addFace(S::faceOff, ms::CardLook::Plain, ms::palette::inkMuted());
    shadow.childAt(instance, "shadow." + instance, 1, 1, x, 0);
}

void addMessage(LibraryBuilder& library, SymbolBuilder& shadow) {
    auto& message = library.symbol("shadow.message", S::messageFrames).startsStopped();
    const std::pair<int, const char*> texts[] = {
        {S::messageListen, "Listen to the sentence."},
        {S::messageYourTurn, "Your turn: say the sentence now. Press \u201cSay it\u201d again to stop."},
        {S::messageYourTake, "Now listen to yourself."},
        {S::messageNoMicrophone, "No microphone"},
        {S::messageComparing, "Compare: first the model, then you."},
    };
    for (auto [frame, text] : texts)
        message.shape(frame, frame, ms::line(0, 0, rowWidth, messageH, text, 16, true, takeInk));
    shadow.childAt(N::leaf(N::shadowMessage), "shadow.message", 1, 1, 0, messageY);
}

// ---- the comparison card ----------------------------------------------

constexpr double cardW = 680, cardH = 320;
constexpr double traceX = 100, traceH = S::levels * 4.0, columnW = 4;
constexpr double rowY[] = {84, 204};

// Column frame k + 1 draws level k: a bar of the loudness from the row's
// floor, or a dot of the pitch at its height.
void addColumnSymbols(LibraryBuilder& library, const std::string& row, clips::Rgba ink) {
    auto& bar = library.symbol("shadow.envelope." + row, S::columnFrames).startsStopped();
    auto& dot = library.symbol("shadow.pitch." + row, S::columnFrames).startsStopped();
    clips::Rgba faint = ink;
    faint.a = 80;
    for (int level = 1; level <= S::levels; ++level) {
        const double h = level * 4.0;
        bar.shape(level + 1, level + 1, art::rect(0.5, traceH - h, columnW - 1, h, art::solid(faint)));
        dot.shape(level + 1, level + 1, art::roundRect(0, traceH - h, columnW, 4, 2, art::solid(ink)));
    }
}

void addTraceRow(LibraryBuilder& library, SymbolBuilder& card, std::string_view path, double y, clips::Rgba ink,
                 const std::string& caption) {
    const std::string row(path.substr(N::comparison.size() + 1));
    addColumnSymbols(library, row, ink);
    auto& traces = library.symbol("shadow.traces." + row, 1).startsStopped();
    traces.shape(
        1, 1, art::roundRect(-6, -6, S::columns * columnW + 12, traceH + 12, 8, art::solid(ms::palette::cardDown())));
    // The row's middle: the sentence's usual pitch.
    traces.shape(1, 1, art::rect(0, traceH / 2 - 0.5, S::columns * columnW, 1, art::solid(ms::palette::cardEdge())));
    for (int c = 1; c <= S::columns; ++c) {
        traces.childAt(N::leaf(N::envelopeColumn(path, c)), "shadow.envelope." + row, 1, 1, (c - 1) * columnW, 0);
        traces.childAt(N::leaf(N::pitchColumn(path, c)), "shadow.pitch." + row, 1, 1, (c - 1) * columnW, 0);
    }
    card.shape(1, 2,
               ms::line(16, y + traceH / 2 - 14, traceX - 28, 28, caption, 18, true, ink, clips::TextAlign::Left));
    card.childAt(row, "shadow.traces." + row, 1, 2, traceX, y);
}

void buildComparisonCard(LibraryBuilder& library) {
    auto& card = library.symbol(std::string(N::comparison), 2).startsStopped();
    card.shape(1, 2, ms::card(0, 0, cardW, cardH, ms::CardLook::Plain, 18));
    card.shape(1, 2, ms::line(20, 12, 400, 30, "Compare", 22, true, ms::palette::ink(), clips::TextAlign::Left));
    card.shape(1, 2,
               ms::line(20, 44, 560, 22, "Dots: the rise and fall of the voice. Bars: how loud it is.", 14, false,
                        ms::palette::inkMuted(), clips::TextAlign::Left));
    addTraceRow(library, card, N::traceRows[0], rowY[0], modelInk, "Model");
    addTraceRow(library, card, N::traceRows[1], rowY[1], takeInk, "You");
    const double close = 48;
    ms::makeButton(library, "shadow.close", close, close,
                   ms::iconOnly(close, close, ms::icon::cross, 22, ms::palette::ink()));
    card.childAt(N::leaf(N::comparisonClose), "shadow.close", 1, 2, cardW - close - 12, 12);
}

}  // namespace

void buildShadowingLook(LibraryBuilder& library, SymbolBuilder& shadow) {
    const ms::IconFn icons[] = {againIcon, slowIcon, sayItIcon, compareIcon};
    const char* words[] = {"Again", "Slow", "Say it", "Compare"};
    for (std::size_t i = 0; i < N::shadowControls.size(); ++i)
        addControl(library, shadow, N::shadowControls[i], controlX[i], icons[i], words[i]);
    addMessage(library, shadow);
    buildComparisonCard(library);
}

}  // namespace coursec::conversation
