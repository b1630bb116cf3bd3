// The about panel aboutt: a card that rises in over a dimmed screen, says
// what the course is and who made what in it, and leaves the same way.

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/ArtKit.h"
#include "tools/coursec/builders/MainScreenControls.h"
#include "tools/coursec/builders/MainScreenIcons.h"
#include "tools/coursec/builders/MainScreenLayout.h"
#include "tools/coursec/builders/MainScreenMotion.h"
#include "tools/coursec/builders/MainScreenParts.h"

namespace coursec::mainscreen {

namespace N = content::names;

namespace A = content::layout::about;

namespace {

constexpr double rise = 60;  // how far below its place the card starts

// The panel's motion for anything at (x, y): in over the opening run, held
// while open, out over the closing run.
std::vector<clips::Keyframe> panelKeys(double x, double y) {
    std::vector<clips::Keyframe> keys;
    easeOut(keys, A::openingFirst, A::open - 1, place(x, y + rise, 0), place(x, y));
    easeIn(keys, A::closingFirst, A::frames, place(x, y), place(x, y + rise, 0));
    return keys;
}

std::vector<clips::Keyframe> fadeKeys() {
    std::vector<clips::Keyframe> keys;
    easeOut(keys, A::openingFirst, A::open - 1, place(0, 0, 0), place(0, 0));
    easeIn(keys, A::closingFirst, A::frames, place(0, 0), place(0, 0, 0));
    return keys;
}

const char* const credits[] = {
    "Speech: RHVoice, with its voices clb, slt, bdl and alan, and the Flite engine of Carnegie Mellon University, "
    "with its voices awb and kal16.",
    "Type: DejaVu Sans.",
    "Music: made for this course.",
};

void buildCard(BuildContext& ctx) {
    const auto& box = layout::aboutCard;
    const auto& about = ctx.course.about;
    const double pad = 40, w = box.w - 2 * pad;
    auto& card = ctx.library.symbol("main.aboutCard", 1).startsStopped();
    card.shape(
        1, 1,
        art::outlined(art::roundRect(0, 0, box.w, box.h, 22, art::solid(palette::card())), palette::cardEdge(), 2));
    card.shape(1, 1, art::roundRect(pad, 34, 8, 40, 4, art::solid(palette::accent())));
    card.shape(1, 1, line(pad + 22, 30, w - 100, 48, about.name, 28, true, palette::ink(), clips::TextAlign::Left));
    card.shape(
        1, 1,
        line(pad + 22, 76, w, 24, "Version " + about.version, 15, false, palette::inkMuted(), clips::TextAlign::Left));
    card.shape(1, 1, para(pad, 122, w, 66, about.holds, 18, false, palette::ink()));
    card.shape(1, 1, para(pad, 204, w, 48, about.privacy, 18, true, palette::accent()));
    card.shape(1, 1, art::rect(pad, 268, w, 1.5, art::solid(palette::cardEdge())));
    card.shape(1, 1, line(pad, 284, w, 30, "Credits", 20, true, palette::ink(), clips::TextAlign::Left));
    double y = 324;
    for (const char* c : credits) {
        const double h = c == credits[0] ? 44 : 22;
        card.shape(1, 1, para(pad, y, w, h, c, 16, false, palette::ink()));
        y += h + 10;
    }
    card.shape(1, 1, line(pad, box.h - 52, w, 28, "Tap × to close.", 15, false, palette::inkMuted()));
}

}  // namespace

void buildAboutPanel(BuildContext& ctx) {
    buildCard(ctx);
    const auto& box = layout::aboutCard;
    const double s = layout::aboutExitSize;
    makeHoverControl(ctx.library, "main.aboutExit", s, s, iconOnly(s, s, icon::cross, 24, palette::ink()), 1.15, s / 2);

    auto& panel = ctx.library.symbol(symbolOf(content::names::aboutPanel), A::frames);
    // The rest frame draws nothing, so the closed panel neither shows nor
    // catches a tap; while it is up, the dimmed screen behind takes the taps
    // that miss the card.
    panel.shape(A::openingFirst, A::frames, art::rect(0, 0, 1280, 800, art::solid(art::rgb(0x050a14, 170))),
                fadeKeys());
    panel.child("card", "main.aboutCard", A::openingFirst, A::frames, panelKeys(box.x, box.y));
    panel.child(N::leaf(N::aboutPanelExit), "main.aboutExit", A::openingFirst, A::frames,
                panelKeys(box.x + box.w - s - 20, box.y + 20));
}

}  // namespace coursec::mainscreen
