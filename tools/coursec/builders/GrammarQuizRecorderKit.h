#pragma once
// The look shared by the grammar section, the quiz and the voice recorder:
// one palette, one type scale, and the controls that all three draw the
// same way. The sections are light cards over the main screen's dark
// ground, in its navy and its one amber accent, so they read as parts of
// one course.

#include <string>
#include <vector>

#include "platform/clips/Art.h"
#include "platform/clips/Symbol.h"
#include "tools/coursec/LibraryBuilder.h"

namespace coursec::sectionkit {

namespace colour {
inline constexpr unsigned ink = 0x22303f;     // body text
inline constexpr unsigned navy = 0x1f3155;    // title bars, headings
inline constexpr unsigned paper = 0xfdfaf3;   // cards and boards
inline constexpr unsigned mist = 0xe7edf3;    // quiet fills, fields' frames
inline constexpr unsigned accent = 0xffb23e;  // the course's one accent
inline constexpr unsigned accentSoft = 0xffebcc;
inline constexpr unsigned onAccent = 0x20160a;   // text on the accent
inline constexpr unsigned accentInk = 0x9a5a00;  // the accent as text on paper
inline constexpr unsigned teal = 0x2a9d8f;       // positive actions
inline constexpr unsigned right = 0x2e9e4f;      // a right answer
inline constexpr unsigned wrong = 0xd64541;      // a wrong answer, recording
inline constexpr unsigned white = 0xffffff;
inline constexpr unsigned muted = 0x5d6b7a;        // secondary text
inline constexpr unsigned onNavyMuted = 0xaebcd8;  // secondary text on navy
inline constexpr unsigned veil = 0x0e1a30;         // dims the main screen under a panel
}  // namespace colour

// A Pango font description in the course's one font with its size in
// design pixels, e.g. font(28, true).
std::string font(int size, bool bold = false, bool italic = false);

// Text in the kit's font: a box `w` wide at (x, y).
clips::Shape label(double x, double y, double w, double h, const std::string& text, int size, unsigned colour,
                   bool bold = false, clips::TextAlign align = clips::TextAlign::Left);

// A close control ("×") drawn around its origin, 64 × 64: a hover control
// of 12 frames that rests on frame 1, grows on 2–6 and shrinks back on
// 7–12, each half ending on an authored stop, so that pointer enter and
// pointer leave each play one half.
void makeCloseControl(LibraryBuilder& lib, const std::string& name);
inline constexpr double closeControlSize = 64;

// A Button symbol (frame 1 up, 2 over, 3 down): a rounded pill of w × h
// from (0, 0) with a centred caption.
void makePillButton(LibraryBuilder& lib, const std::string& name, double w, double h, const std::string& caption,
                    unsigned fill, unsigned text = colour::white);

// The same pill as a one-frame clip, for controls the course wires as
// plain clips.
void makePillClip(LibraryBuilder& lib, const std::string& name, double w, double h, const std::string& caption,
                  unsigned fill, unsigned text = colour::white);

// Keyframes that bring an element to (x, y) over [first, arrive] from
// (x + dx, y + dy) and transparent, hold it, and take it away the same way
// over [leave, last]. With leave == 0 it stays once it has arrived.
std::vector<clips::Keyframe> comeAndGo(double x, double y, double dx, double dy, int first, int arrive, int leave = 0,
                                       int last = 0);

// Keyframes that only fade: alpha `from` on `first` to `to` on `last`.
std::vector<clips::Keyframe> fade(double x, double y, int first, int last, double from, double to);

}  // namespace coursec::sectionkit
