// What the main screen shows of the course's state, each a clip whose frame
// is the state and which the course moves as the state changes: the play
// control's look while a sentence speaks, the pause control's face with the
// chosen pause, the text row and the colour row.

#include <cmath>
#include <cstdio>

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/ArtKit.h"
#include "tools/coursec/builders/MainScreenControls.h"
#include "tools/coursec/builders/MainScreenIcons.h"
#include "tools/coursec/builders/MainScreenLayout.h"
#include "tools/coursec/builders/MainScreenParts.h"
#include "tools/coursec/builders/MainScreenSwatches.h"

namespace coursec::mainscreen {

namespace N = content::names;
namespace C = content::layout::countdown;
namespace Lay = content::layout;

std::string pauseLength(int pause) {
    const double seconds =
        double(C::stopFrames[std::size_t(pause)] - C::labelFrames[std::size_t(pause)]) / Lay::frameRate;
    const double half = std::max(0.5, std::round(seconds * 2) / 2);
    char buf[32];
    if (half == std::floor(half)) std::snprintf(buf, sizeof buf, "%d s", int(half));
    else std::snprintf(buf, sizeof buf, "%.1f s", half);
    return buf;
}

namespace {

// Lies over the play button, which draws only its card: a play sign at
// rest, and while a sentence is spoken three sound bars, so the control
// says what is on.
void buildPlayLook(LibraryBuilder& lib) {
    namespace P = Lay::playLook;
    const double s = layout::transportSize;
    auto& look = lib.symbol(symbolOf(N::playLook), P::frames).startsStopped();
    draw(look, P::resting, P::resting, icon::play(s / 2, s / 2, 38, palette::onAccent()));
    const double barW = 8, gap = 6, x0 = s / 2 - (3 * barW + 2 * gap) / 2;
    const double heights[] = {20, 34, 26};
    for (int i = 0; i < 3; ++i)
        look.shape(P::speaking, P::speaking,
                   art::roundRect(x0 + i * (barW + gap), s / 2 - heights[i] / 2, barW, heights[i], 3,
                                  art::solid(palette::onAccent())));
}

// The pause control's face, one frame per setting of the selector: what
// the control is for, and the pause chosen, even while the selector is
// hidden.
void buildTimerToggle(LibraryBuilder& lib) {
    const auto& b = layout::clock;
    auto& c = lib.symbol(symbolOf(N::timerToggle), Lay::clockFace::frames).startsStopped();
    for (int f = 1; f <= Lay::clockFace::frames; ++f) {
        const bool off = f == Lay::timer::start;
        c.shape(f, f, card(0, 0, b.w, b.h, CardLook::Plain));
        draw(c, f, f, icon::clock(b.w / 2, 14, 18, palette::inkMuted()));
        c.shape(f, f, line(0, 24, b.w, 16, "Auto", 12, true, palette::ink()));
        c.shape(f, f,
                line(0, 40, b.w, 20, off ? "Off" : pauseLength(f - 2), 15, true,
                     off ? palette::inkMuted() : palette::accent()));
    }
}

// A switch-like pill and a word, for a row of the settings card.
Art statePill(double y, double h, bool on, const std::string& what) {
    const double pw = 52, ph = 26, py = y + (h - ph) / 2;
    Art a;
    const clips::Shape pill =
        art::roundRect(4, py, pw, ph, ph / 2, art::solid(on ? palette::accent() : palette::cardDown()));
    a.push_back(on ? pill : art::outlined(pill, palette::inkMuted(), 1.5));
    a.push_back(line(4, py, pw, ph, on ? "On" : "Off", 13, true, on ? palette::onAccent() : palette::inkMuted()));
    a.push_back(
        line(pw + 14, y, layout::textCaption.w - pw - 18, h, what, 14, false, palette::ink(), clips::TextAlign::Left));
    return a;
}

void buildTextState(LibraryBuilder& lib) {
    namespace T = Lay::textState;
    const auto& b = layout::textCaption;
    auto& s = lib.symbol(symbolOf(N::textState), T::frames).startsStopped();
    draw(s, T::shown, T::shown, statePill(0, b.h, true, "Sentence text shown"));
    draw(s, T::hidden, T::hidden, statePill(0, b.h, false, "Text hidden \u2013 listen"));
}

// Beside the swatches: the colours the strip has now, in small, and their
// name.
void buildColourState(BuildContext& ctx) {
    const auto& b = layout::colourState;
    const StripLook look = stripLook(ctx.library);
    auto& s = ctx.library.symbol(symbolOf(N::colourState), Lay::colourState::frames).startsStopped();
    auto chip = [&](int frame, const clips::ColorTransform& t, const std::string& name) {
        const double cw = b.w - 8, ch = 30;
        s.shape(frame, frame,
                art::outlined(art::roundRect(4, 4, cw, ch, 8, art::solid(transformed(look.rim, t))),
                              palette::cardEdge(), 1));
        s.shape(frame, frame, art::roundRect(7, 7, cw - 6, ch - 6, 6, art::solid(transformed(look.ground, t))));
        s.shape(frame, frame, line(4, 4, cw, ch, "Aa", 15, true, transformed(look.text, t)));
        s.shape(frame, frame, line(0, ch + 8, b.w, 18, name, 12, true, palette::inkMuted()));
    };
    chip(Lay::colourState::own, clips::ColorTransform{}, "Original");
    for (std::size_t i = 0; i < swatches().size(); ++i)
        chip(Lay::colourState::own + 1 + int(i), swatches()[i].transform, std::string(swatches()[i].name));
}

}  // namespace

void buildStateLooks(BuildContext& ctx) {
    buildPlayLook(ctx.library);
    buildTimerToggle(ctx.library);
    buildTextState(ctx.library);
    buildColourState(ctx);
}

}  // namespace coursec::mainscreen
