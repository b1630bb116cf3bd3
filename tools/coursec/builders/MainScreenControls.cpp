/*
 * Turns a ready-drawn face into a control symbol by laying it over cards, and composes the
 * simplest faces from icons and words. Every maker draws its card first and then passes the face
 * to draw, so the face lies on top. Buttons hold one full picture per pointer state, clip controls
 * a single picture, and hover controls one set of shapes animated by keyframes. Coordinates are
 * local to the symbol, with the card's corner at (0, 0).
 */
#include "tools/coursec/builders/MainScreenControls.h"

#include "tools/coursec/ArtKit.h"

namespace coursec::mainscreen {

// All shapes get the same keys, so a face of several shapes moves as one.
void draw(SymbolBuilder& s, int first, int last, const Art& art, const std::vector<clips::Keyframe>& keys) {
    for (const auto& shape : art) s.shape(first, last, shape, keys);
}

void makeButton(LibraryBuilder& lib, const std::string& name, double w, double h, const Art& face, Emphasis emphasis) {
    const bool accent = emphasis == Emphasis::Accent;
    auto& b = lib.symbol(name, 3).kind(clips::SymbolKind::Button);
    b.shape(1, 1, card(0, 0, w, h, accent ? CardLook::Accent : CardLook::Plain));
    draw(b, 1, 1, face);
    b.shape(2, 2, card(0, 0, w, h, accent ? CardLook::AccentOver : CardLook::Over));
    draw(b, 2, 2, face);
    // Pressed: the card darkens and the face sinks a little, as a key would.
    b.shape(3, 3, card(0, 0, w, h, accent ? CardLook::AccentDown : CardLook::Down));
    // The key shifts only the face, 2 down; the card stays in place.
    draw(b, 3, 3, face, {art::at(3, 0, 2)});
}

void makeClipControl(LibraryBuilder& lib, const std::string& name, double w, double h, const Art& face, double radius) {
    auto& c = lib.symbol(name, 1).startsStopped();
    c.shape(1, 1, card(0, 0, w, h, CardLook::Plain, radius));
    draw(c, 1, 1, face);
}

void makeHoverControl(LibraryBuilder& lib, const std::string& name, double w, double h, const Art& face, double grow,
                      double radius) {
    auto& c = lib.symbol(name, hoverFrames).startsStopped();
    c.stop(hoverRestStop).stop(hoverInStop);
    // Grow about the centre, so the control swells in place.
    auto keys = [&](double restAlpha, double hoverAlpha) {
        // Scaling runs from the corner (0, 0), so the control is moved back by half its growth. At
        // a width of 256 and a growth of 1.04, dx is -5.12.
        const double dx = -(grow - 1) * w / 2, dy = -(grow - 1) * h / 2;
        // The last key equals the first, so wrapping from frame 12 to frame 1 shows no jump.
        return std::vector<clips::Keyframe>{art::scaled(hoverRestStop, 0, 0, 1, restAlpha, true),
                                            art::scaled(hoverInStop, dx, dy, grow, hoverAlpha, true),
                                            art::scaled(hoverFrames, 0, 0, 1, restAlpha)};
    };
    c.shape(1, hoverFrames, card(0, 0, w, h, CardLook::Plain, radius), keys(1, 1));
    // Lies over the plain card and fades from 0 to 1 and back; the plain card stays opaque beneath
    // it.
    c.shape(1, hoverFrames, card(0, 0, w, h, CardLook::Over, radius), keys(0, 1));
    draw(c, 1, hoverFrames, face, keys(1, 1));
}

Art iconAndWord(double w, double h, const IconFn& icon, const std::string& word, clips::Rgba c) {
    const int px = 13;
    const double wordH = lineHeight(px);
    // The icon gets the space left above the word, less margins of 6. With a word height of 16 in
    // a 64 × 64 box that is 42 high, so the size is 42 × 0.62, about 26.
    const double size = std::min(w, h - wordH - 6) * 0.62;
    Art a = icon(w / 2, 6 + (h - wordH - 6) / 2, size, c);
    a.push_back(line(0, h - wordH - 6, w, wordH, word, px, true, c));
    return a;
}

Art iconOnly(double w, double h, const IconFn& icon, double size, clips::Rgba c) { return icon(w / 2, h / 2, size, c); }

}  // namespace coursec::mainscreen
