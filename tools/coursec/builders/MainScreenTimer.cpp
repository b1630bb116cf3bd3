// The pause selector timerr and its countdown delaytime. The selector's
// frames are its settings; the countdown measures a pause by playing from
// the pause's label to its stop frame, and shows the time left as a bar.

#include <cmath>
#include <cstdio>

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/ArtKit.h"
#include "tools/coursec/TableLabels.h"
#include "tools/coursec/builders/Geometry.h"
#include "tools/coursec/builders/MainScreenControls.h"
#include "tools/coursec/builders/MainScreenParts.h"

namespace coursec::mainscreen {

namespace N = content::names;

namespace C = content::layout::countdown;
namespace T = content::layout::timer;

namespace {

constexpr double barX = 12, barY = 54, barW = geometry::timer.w - 24, barH = 4;

// The pause as a learner reads it: to the nearest half second.
std::string pauseWords(int pause) {
    const double seconds = double(C::stopFrames[pause] - C::labelFrames[pause]) / content::layout::frameRate;
    const double half = std::max(0.5, std::round(seconds * 2) / 2);
    char buf[32];
    if (half == std::floor(half)) std::snprintf(buf, sizeof buf, "%d s pause", int(half));
    else std::snprintf(buf, sizeof buf, "%.1f s pause", half);
    return buf;
}

clips::Keyframe widthKey(int frame, double scaleX, bool tween) {
    clips::Keyframe k = art::at(frame, barX, barY, 1, tween);
    k.at.scaleX = scaleX;
    return k;
}

void buildCountdown(LibraryBuilder& lib) {
    auto& countdown = lib.symbol("main.delaytime", C::frames).startsStopped();
    labelFromTable(countdown, content::names::countdown);
    // The bar runs out as the pause does; the rest and stop frames draw
    // nothing, so a finished or cancelled pause leaves no trace.
    for (int i = 0; i < 4; ++i) {
        const int first = C::labelFrames[i], last = C::stopFrames[i] - 1;
        countdown.shape(first, last, art::roundRect(barX, barY, barW, barH, 2, art::solid(palette::cardDown())));
        countdown.shape(first, last, art::roundRect(0, 0, barW, barH, 2, art::solid(palette::accent())),
                        {widthKey(first, 1, true), widthKey(last, 1.0 / (last - first + 1), false)});
    }
}

}  // namespace

void buildTimer(BuildContext& ctx) {
    auto& lib = ctx.library;
    buildCountdown(lib);
    const auto& box = geometry::timer;
    auto& timer = lib.symbol(symbolOf(content::names::timerSelector), T::frames).startsStopped();
    labelFromTable(timer, content::names::timerSelector);
    timer.shape(1, T::frames, card(0, 0, box.w, box.h));
    timer.shape(1, T::frames, line(0, 6, box.w, 18, "Auto-advance", 12, false, palette::inkMuted()));
    timer.shape(1, 1, line(0, 24, box.w, 28, "Off", 19, true, palette::ink()));
    for (int i = 0; i < 4; ++i)
        timer.shape(i + 2, i + 2, line(0, 24, box.w, 28, pauseWords(i), 17, true, palette::accent()));
    timer.child(N::leaf(N::countdown), "main.delaytime", 1, T::frames);
}

}  // namespace coursec::mainscreen
