/*
 * Draws pill-shaped buttons and a round close control into a library's symbols, and supplies the
 * text style and keyframe lists that go with them. Both pill makers pass through one drawing
 * routine, so a button and a plain clip given the same arguments look alike at rest. Nothing is
 * kept between calls: each maker adds one symbol under the caller's name, and the text and
 * keyframe helpers just return values.
 */
#include "tools/coursec/builders/GrammarQuizRecorderKit.h"

#include <algorithm>
#include <cmath>

#include "tools/coursec/ArtKit.h"

namespace coursec::sectionkit {

namespace {

// Mixes `hex` towards white (amount > 0) or black (amount < 0).
unsigned shade(unsigned hex, double amount) {
    // Each channel moves the given share of its distance to 255 or 0, then rounds. A channel of
    // 100 becomes 128 at 0.18 (127.9) and 80 at -0.2. Shares beyond 1 count as 1, and 0 leaves the
    // colour unchanged.
    auto channel = [&](int shift) {
        const double v = double((hex >> shift) & 0xff);
        const double target = amount > 0 ? 255.0 : 0.0;
        const double mixed = v + (target - v) * std::min(1.0, std::abs(amount));
        return unsigned(std::clamp(mixed + 0.5, 0.0, 255.0)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// The vertical offset that centres one line of `size` in a box `h` high.
double centredLineTop(double h, int size) { return (h - 1.3 * size) / 2; }

// The shadow sits 3 lower than the pill, so the drawing reaches h + 3; leave that room below it.
void drawPill(SymbolBuilder& s, int frame, double w, double h, const std::string& caption, unsigned fill,
              unsigned text) {
    // Type follows the height only between 40 and 70: a pill 50 high gets 20, while lower ones
    // stay at 16 and higher ones at 28.
    const int size = int(std::clamp(h * 0.4, 16.0, 28.0));
    s.shape(frame, frame, art::roundRect(0, 3, w, h, h / 2, art::solid(art::rgb(0x000000, 40))));
    s.shape(frame, frame,
            art::roundRect(0, 0, w, h, h / 2,
                           art::linear(0, 0, 0, h, art::rgb(shade(fill, 0.12)), art::rgb(shade(fill, -0.08)))));
    s.shape(frame, frame, label(0, centredLineTop(h, size), w, h, caption, size, text, true, clips::TextAlign::Center));
}

}  // namespace

// Pango expects family, style, then size, so font(28, true) gives "DejaVu Sans Bold 28px".
std::string font(int size, bool bold, bool italic) {
    std::string f = "DejaVu Sans";
    if (bold) f += " Bold";
    if (italic) f += " Italic";
    return f + " " + std::to_string(size) + "px";
}

clips::Shape label(double x, double y, double w, double h, const std::string& text, int size, unsigned colour,
                   bool bold, clips::TextAlign align) {
    return art::text(x, y, w, h, text, font(size, bold), art::rgb(colour), align);
}

void makeCloseControl(LibraryBuilder& lib, const std::string& name) {
    // Frames 6 and 7 hold the same scale and glow, so leaving the stop on 6 starts the shrink
    // without a jump.
    auto& s = lib.symbol(name, 12).startsStopped().stop(1).stop(6);
    // Grows on the way in and shrinks on the way out; both halves move the
    // same amount so an interrupted hover never leaves it half grown for long.
    const std::vector<clips::Keyframe> grow = {art::scaled(1, 0, 0, 1.0), art::scaled(2, 0, 0, 1.0, 1, true),
                                               art::scaled(6, 0, 0, 1.15), art::scaled(7, 0, 0, 1.15, 1, true),
                                               art::scaled(12, 0, 0, 1.0)};
    const double r = closeControlSize / 2;
    s.shape(1, 12, art::ellipse(-r, -r + 3, 2 * r, 2 * r, art::solid(art::rgb(0x000000, 50))), grow);
    s.shape(1, 12,
            art::outlined(art::ellipse(-r, -r, 2 * r, 2 * r, art::solid(art::rgb(colour::navy))),
                          art::rgb(colour::white), 4),
            grow);
    // The glow that says "this closes": the accent ring comes in with the hover.
    std::vector<clips::Keyframe> glow = {art::scaled(1, 0, 0, 1.0, 0), art::scaled(2, 0, 0, 1.0, 0, true),
                                         art::scaled(6, 0, 0, 1.15, 1), art::scaled(7, 0, 0, 1.15, 1, true),
                                         art::scaled(12, 0, 0, 1.0, 0)};
    // The ring repeats the disc's scales frame for frame and differs only in alpha; change one
    // list and the other must follow, or the ring slips off the disc.
    s.shape(
        1, 12,
        art::outlined(art::ellipse(-r + 2, -r + 2, 2 * r - 4, 2 * r - 4, clips::Paint{}), art::rgb(colour::accent), 5),
        glow);
    // With r = 32 the arms reach 12.16 from the centre along each axis.
    const double a = r * 0.38;
    const std::string cross = "M " + std::to_string(-a) + " " + std::to_string(-a) + " L " + std::to_string(a) + " " +
                              std::to_string(a) + " M " + std::to_string(a) + " " + std::to_string(-a) + " L " +
                              std::to_string(-a) + " " + std::to_string(a);
    s.shape(1, 12, art::outlined(art::path(cross, clips::Paint{}), art::rgb(colour::white), 6), grow);
}

void makePillButton(LibraryBuilder& lib, const std::string& name, double w, double h, const std::string& caption,
                    unsigned fill, unsigned text) {
    auto& s = lib.symbol(name, 3).kind(clips::SymbolKind::Button);
    drawPill(s, 1, w, h, caption, fill, text);
    // The over and down tints are applied to the fill before the pill's own gradient shades it
    // again; the caption's colour stays the same.
    drawPill(s, 2, w, h, caption, shade(fill, 0.18), text);
    drawPill(s, 3, w, h, caption, shade(fill, -0.2), text);
}

void makePillClip(LibraryBuilder& lib, const std::string& name, double w, double h, const std::string& caption,
                  unsigned fill, unsigned text) {
    auto& s = lib.symbol(name, 1);
    drawPill(s, 1, w, h, caption, fill, text);
}

std::vector<clips::Keyframe> comeAndGo(double x, double y, double dx, double dy, int first, int arrive, int leave,
                                       int last) {
    // For y = 50, dy = 20, first = 1 and arrive = 10, the element starts at 70, transparent, and
    // stands opaque at 50 on frame 10. Frames must be passed in rising order, as nothing here
    // sorts or checks them; `last` is ignored unless `leave` is positive.
    std::vector<clips::Keyframe> keys = {art::at(first, x + dx, y + dy, 0, true), art::at(arrive, x, y, 1)};
    if (leave > 0) {
        keys.push_back(art::at(leave, x, y, 1, true));
        keys.push_back(art::at(last, x + dx, y + dy, 0));
    }
    return keys;
}

std::vector<clips::Keyframe> fade(double x, double y, int first, int last, double from, double to) {
    return {art::at(first, x, y, from, true), art::at(last, x, y, to)};
}

}  // namespace coursec::sectionkit
