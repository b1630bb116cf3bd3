#pragma once
// The main screen's look, in one place: its colours, its type and the card
// that every control sits on. One accent colour on a calm dark ground keeps
// the controls easy to tell apart from the lesson content around them.

#include <string>
#include <vector>

#include "platform/clips/Art.h"

namespace coursec::mainscreen {

using Art = std::vector<clips::Shape>;

namespace palette {
clips::Rgba groundTop();
clips::Rgba groundBottom();
clips::Rgba card();
clips::Rgba cardEdge();
clips::Rgba cardOver();
clips::Rgba cardDown();
clips::Rgba ink();       // text and icons on cards
clips::Rgba inkMuted();  // secondary text
clips::Rgba accent();
clips::Rgba onAccent();  // text and icons on the accent colour
}  // namespace palette

// A Pango font description with an absolute size, so that type is the same
// size in design pixels whatever resolution the renderer's font map has.
std::string font(int px, bool bold = false);

// How tall one line of DejaVu Sans is at `px`, for placing text in a box.
double lineHeight(int px);

// One line of text centred vertically in the box (Pango lays text out from
// the top of its box).
clips::Shape line(double x, double y, double w, double h, const std::string& text, int px, bool bold, clips::Rgba color,
                  clips::TextAlign align = clips::TextAlign::Center);

// Wrapped text from the top of the box.
clips::Shape para(double x, double y, double w, double h, const std::string& text, int px, bool bold, clips::Rgba color,
                  clips::TextAlign align = clips::TextAlign::Left);

enum class CardLook { Plain, Over, Down, Accent, AccentOver, AccentDown };

// The rounded card a control is drawn on; its fill is what hit testing
// finds, so it always covers the whole touch target.
clips::Shape card(double x, double y, double w, double h, CardLook look = CardLook::Plain, double radius = 14);

// Numbers for SVG path data, short and locale-free.
std::string num(double v);

}  // namespace coursec::mainscreen
