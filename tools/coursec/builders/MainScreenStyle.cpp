/*
 * Supplies the colours, text shapes and control cards that the main screen's builders draw with.
 * line and para both take their type from font, so all text shares one family; line also asks
 * lineHeight for the height it centres, while para passes its box on unchanged. card turns a
 * control's state into a fill and outline from the palette. Nothing is kept between calls, so they
 * can come in any order.
 */
#include "tools/coursec/builders/MainScreenStyle.h"

#include <cmath>
#include <cstdio>

#include "tools/coursec/ArtKit.h"

namespace coursec::mainscreen {

namespace palette {
clips::Rgba groundTop() { return art::rgb(0x0e1a30); }
clips::Rgba groundBottom() { return art::rgb(0x182a4c); }
clips::Rgba card() { return art::rgb(0x1f3155); }
clips::Rgba cardEdge() { return art::rgb(0x33497a); }
clips::Rgba cardOver() { return art::rgb(0x2a4170); }
clips::Rgba cardDown() { return art::rgb(0x15233f); }
clips::Rgba ink() { return art::rgb(0xf3f6fc); }
clips::Rgba inkMuted() { return art::rgb(0xaebcd8); }
clips::Rgba accent() { return art::rgb(0xffb23e); }
clips::Rgba onAccent() { return art::rgb(0x20160a); }
}  // namespace palette

std::string font(int px, bool bold) {
    return std::string("DejaVu Sans") + (bold ? " Bold " : " ") + std::to_string(px) + "px";
}

// DejaVu Sans: ascent 0.928 em plus descent 0.236 em.
double lineHeight(int px) { return std::ceil(px * 1.164); }

clips::Shape line(double x, double y, double w, double h, const std::string& text, int px, bool bold, clips::Rgba color,
                  clips::TextAlign align) {
    const double lh = lineHeight(px);
    // At 15 px the line is 18 high (17.46 rounded up), so a box of 20 moves it down by 1. In a box
    // lower than the line the offset turns negative and the text sticks out above and below.
    return art::text(x, y + std::round((h - lh) / 2), w, lh, text, font(px, bold), color, align);
}

clips::Shape para(double x, double y, double w, double h, const std::string& text, int px, bool bold, clips::Rgba color,
                  clips::TextAlign align) {
    return art::text(x, y, w, h, text, font(px, bold), color, align);
}

clips::Shape card(double x, double y, double w, double h, CardLook look, double radius) {
    using namespace palette;
    // Inside this function card() without arguments is the palette's colour, since this card needs
    // at least four. Giving all its parameters defaults would make those calls ambiguous.
    switch (look) {
        case CardLook::Plain:
            return art::outlined(art::roundRect(x, y, w, h, radius, art::solid(card())), cardEdge(), 1.5);
        case CardLook::Over:
            return art::outlined(art::roundRect(x, y, w, h, radius, art::solid(cardOver())), accent(), 2.5);
        case CardLook::Down:
            return art::outlined(art::roundRect(x, y, w, h, radius, art::solid(cardDown())), accent(), 2.5);
        case CardLook::Accent:
            return art::roundRect(x, y, w, h, radius, art::linear(0, y, 0, y + h, art::rgb(0xffc463), accent()));
        case CardLook::AccentOver:
            return art::outlined(art::roundRect(x, y, w, h, radius, art::solid(art::rgb(0xffc872))), ink(), 2.5);
        case CardLook::AccentDown:
            return art::outlined(art::roundRect(x, y, w, h, radius, art::solid(art::rgb(0xe09a2c))), ink(), 2.5);
    }
    // Reached only by a value outside the enumerators; it still gives a filled card, without an
    // outline.
    return art::roundRect(x, y, w, h, radius, art::solid(card()));
}

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    // 12.50 has become "12.5" by now, but 3.00 has stopped at "3." and loses its point here. The
    // point also shields whole numbers: 100.00 ends as "100", not "1".
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.001 prints as "-0.00" and is stripped to "-0".
    if (s == "-0") s = "0";
    return s;
}

}  // namespace coursec::mainscreen
