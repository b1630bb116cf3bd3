// The root's own controls: transport, lesson paging, section doors,
// settings, links and quit.

#include <algorithm>
#include <cmath>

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
namespace L = layout;

namespace {

// Builds the five transport buttons as squares of transportSize (72), with the icon at 34, a
// little under half the side. The play button gets an empty face, so its three frames carry only
// the accent card.
void buildTransport(LibraryBuilder& lib) {
    const double s = L::transportSize, iconSize = 34;
    const auto ink = palette::ink();
    makeButton(lib, symbolOf(N::previousSentenceButton), s, s, iconOnly(s, s, icon::previous, iconSize, ink));
    // The play sign lies over the button, in the play look that follows
    // the speech.
    makeButton(lib, symbolOf(N::playButton), s, s, {}, Emphasis::Accent);
    makeButton(lib, symbolOf(N::pauseButton), s, s, iconOnly(s, s, icon::pause, iconSize, ink));
    makeButton(lib, symbolOf(N::stopButton), s, s, iconOnly(s, s, icon::stop, iconSize, ink));
    makeButton(lib, symbolOf(N::nextSentenceButton), s, s, iconOnly(s, s, icon::next, iconSize, ink));
}

// The list pages by five; each button says which lessons it brings.
void buildLessonPaging(LibraryBuilder& lib) {
    // The face is built by a lambda because both buttons share one design, mirrored: back has its
    // chevron at the left, forward at the right.
    const auto ink = palette::ink();
    auto face = [&](const L::Box& b, bool back) {
        // The chevron's centre stands 28 in from the outer edge. On the 116 wide boxes that is x =
        // 28 for back and x = 88 for forward.
        Art a = back ? icon::chevronLeft(28, b.h / 2, 28, palette::accent())
                     : icon::chevronRight(b.w - 28, b.h / 2, 28, palette::accent());
        // The label box is 64 wide here (116 - 52). For back it runs from 40 to 104, for forward
        // from 12 to 76, so it keeps clear of the chevron on either side. The ranges are literal
        // text and hold only for two pages of five lessons; a change of page length must be made
        // here as well.
        a.push_back(line(back ? 40 : 12, 0, b.w - 52, b.h, back ? "1–5" : "6–10", 20, true, ink));
        return a;
    };
    makeButton(lib, symbolOf(N::previousLessonPage), L::pervl.w, L::pervl.h, face(L::pervl, true));
    makeButton(lib, symbolOf(N::nextLessonPage), L::nextl.w, L::nextl.h, face(L::nextl, false));
}

// What one section door needs: the instance its symbol is named after, and its face. The strings
// are only pointed to, not copied, so they must outlive the Door; literals and name constants do.
struct Door {
    std::string_view instance;
    IconFn icon;
    const char* title;
    const char* subtitle;
};

// Lays out a door's face from the left: a round badge with the icon in it, then the title above
// the subtitle.
Art doorFace(const Door& d) {
    const double w = L::doorW, h = L::doorH, badge = 68;
    Art a;
    // Centres the badge in the height: (116 - 68) / 2 = 24 above and below.
    const double by = (h - badge) / 2;
    a.push_back(art::ellipse(16, by, badge, badge, art::solid(palette::cardDown())));
    // An icon may be several shapes, so they are appended one by one, after the disc they lie on.
    // The icon's centre is the badge's centre, x = 16 + 34 = 50 and y = 24 + 34 = 58.
    for (auto& s : d.icon(16 + badge / 2, by + badge / 2, 40, palette::accent())) a.push_back(s);
    // The text starts 14 right of the badge, at 98, and keeps 10 free at the right edge, which
    // leaves 256 - 98 - 10 = 148 for both lines.
    const double tx = 16 + badge + 14, tw = w - tx - 10;
    a.push_back(line(tx, 20, tw, 32, d.title, 22, true, palette::ink(), clips::TextAlign::Left));
    a.push_back(para(tx, 54, tw, 44, d.subtitle, 14, false, palette::inkMuted()));
    return a;
}

void buildDoors(LibraryBuilder& lib) {
    // Kept out of the array below because it is built by a different maker. At a growth of 1.04 it
    // swells about 5 to each side and 2.3 up and down, well inside the gap of 12 to the next door.
    const Door grammar{N::grammarDoor, icon::book, "Grammar", "Six narrated lessons"};
    const Door doors[] = {
        {N::quizDoor, icon::quiz, "Quiz", "Type your answers and check them"},
        {N::vocabularyDoor, icon::letters, "Vocabulary", "The words of this lesson"},
        {N::recorderDoor, icon::microphone, "Recorder", "Record your voice, then listen"},
    };
    // The grammar door is a hover control; the other doors only take clicks.
    makeHoverControl(lib, symbolOf(grammar.instance), L::doorW, L::doorH, doorFace(grammar), 1.04);
    for (const auto& d : doors) makeClipControl(lib, symbolOf(d.instance), L::doorW, L::doorH, doorFace(d));
}

// Music on: a note; off: the note struck through, and the word says which.
void buildMusicSwitch(LibraryBuilder& lib) {
    namespace M = content::layout::music;
    const auto& b = L::musicSwitch;
    // One symbol holds both states, a frame each, and starts stopped so that it doesn't run from
    // one state into the other.
    auto& s = lib.symbol("main.musicSwitch", M::frames).startsStopped();
    // Each pass draws a complete picture on its own frame, card included, since no shape here
    // spans both frames.
    for (int f : {M::on, M::off}) {
        const bool on = f == M::on;
        s.shape(f, f, card(0, 0, b.w, b.h, CardLook::Plain));
        draw(s, f, f, icon::note(b.w / 2, 24, 26, on ? palette::accent() : palette::inkMuted()));
        // The stroke is centred on the note at (b.w / 2, 24): with a width of 64 it runs from (17,
        // 10) to (47, 38). It is added after the note so as to cross over it.
        if (!on)
            s.shape(
                f, f,
                art::outlined(art::path("M" + num(b.w / 2 - 15) + " 10 L" + num(b.w / 2 + 15) + " 38", clips::Paint{}),
                              palette::ink(), 3));
        s.shape(f, f, line(0, 42, b.w, 18, on ? "Music" : "Off", 12, true, on ? palette::ink() : palette::inkMuted()));
    }
}

// Takes the whole context rather than the library alone, because the swatches are built from it
// too.
void buildSettings(BuildContext& ctx) {
    auto& lib = ctx.library;
    const auto ink = palette::ink();
    // The palette icon has its own colours and takes no colour argument, so a lambda adapts it to
    // IconFn and drops the one passed in. The ink still colours the word.
    makeButton(
        lib, symbolOf(N::swatchToggle), L::color.w, L::color.h,
        iconAndWord(
            L::color.w, L::color.h,
            [](double cx, double cy, double s, clips::Rgba) { return icon::palette(cx, cy, s); }, "Colour", ink));
    makeButton(lib, symbolOf(N::textToggle), L::s1a.w, L::s1a.h,
               iconAndWord(L::s1a.w, L::s1a.h, icon::textToggle, "Text", ink));
    // Stepping the selector forward lengthens the pause, so "+" and "−".
    makeClipControl(lib, symbolOf(N::timerForward), L::timerForward.w, L::timerForward.h,
                    iconOnly(L::timerForward.w, L::timerForward.h, icon::plus, 26, ink), L::timerForward.h / 2);
    // A corner radius of half the height turns the 56 × 56 card into a circle, as for the forward
    // button above.
    makeClipControl(lib, symbolOf(N::timerBack), L::timerBack.w, L::timerBack.h,
                    iconOnly(L::timerBack.w, L::timerBack.h, icon::minus, 26, ink), L::timerBack.h / 2);
    buildSwatches(ctx);

    auto& slider = lib.symbol("main.volumeSlider", 1).kind(clips::SymbolKind::Slider);
    // A reference into the symbol, so the assignments below set up the slider itself.
    auto& spec = slider.slider();
    spec.width = L::volumeSlider.w;
    spec.height = L::volumeSlider.h;
    // The value runs from 0 to 1 and starts at the top, at full volume.
    spec.minimum = 0;
    spec.maximum = 1;
    spec.initial = 1;
    spec.track = palette::cardDown();
    spec.fill = palette::accent();
    spec.thumb = palette::ink();
    // The volume clip's first frame is where the course makes its sound
    // setting, so it rests there.
    auto& volume = lib.symbol(symbolOf(N::volumeControl), 1).startsStopped();
    // The speaker is centred in the 64 × 64 square at the left of the row; the slider starts at x
    // = 64, where that square ends.
    draw(volume, 1, 1, icon::speaker(32, 32, 40, palette::inkMuted()));
    volume.childAt(N::leaf(N::volumeSlider), "main.volumeSlider", 1, 1, L::volumeSlider.x, L::volumeSlider.y);
    buildMusicSwitch(lib);
    // The switch fills the end of the row: 280 + 64 = 344, the width of the volume box.
    volume.childAt(N::leaf(N::musicSwitch), "main.musicSwitch", 1, 1, L::musicSwitch.x, L::musicSwitch.y);
}

// About and the two links are buttons with over and down looks; quit is a one-frame clip and looks
// the same under the pointer.
void buildLinks(LibraryBuilder& lib) {
    const auto ink = palette::ink();
    makeButton(lib, symbolOf(N::aboutButton), L::about.w, L::about.h,
               iconAndWord(L::about.w, L::about.h, icon::info, "About", ink));
    makeButton(lib, symbolOf(N::websiteButton), L::website.w, L::website.h,
               iconAndWord(L::website.w, L::website.h, icon::globe, "Website", ink));
    makeButton(lib, symbolOf(N::facebookButton), L::facebook.w, L::facebook.h,
               iconAndWord(L::facebook.w, L::facebook.h, icon::social, "Facebook", ink));
    makeClipControl(lib, symbolOf(N::quitButton), L::exitb.w, L::exitb.h,
                    iconAndWord(L::exitb.w, L::exitb.h, icon::power, "Quit", ink));
}

}  // namespace

// Fills the library with the symbols of these controls. The layout boxes mostly serve for sizes
// here; only the parts inside the volume clip are also given a position.
void buildControls(BuildContext& ctx) {
    buildTransport(ctx.library);
    buildLessonPaging(ctx.library);
    buildDoors(ctx.library);
    buildSettings(ctx);
    buildLinks(ctx.library);
}

}  // namespace coursec::mainscreen
