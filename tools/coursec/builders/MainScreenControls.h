#pragma once
// The kinds of control the main screen is made of, as symbols: push buttons
// with authored pointer states, plain clickable clips, and hover controls
// whose own animation runs when the pointer comes and goes.

#include <functional>
#include <string>
#include <vector>

#include "platform/clips/Symbol.h"
#include "tools/coursec/LibraryBuilder.h"
#include "tools/coursec/builders/MainScreenStyle.h"

namespace coursec::mainscreen {

// Draws every shape of `art` as its own element on frames first…last.
void draw(SymbolBuilder& s, int first, int last, const Art& art, const std::vector<clips::Keyframe>& keys = {});

enum class Emphasis { Plain, Accent };

// A button symbol: frame 1 up, 2 over, 3 down, each on its own card.
void makeButton(LibraryBuilder& lib, const std::string& name, double w, double h, const Art& face,
                Emphasis emphasis = Emphasis::Plain);

// A one-frame clip that takes clicks, drawn as a card at rest.
void makeClipControl(LibraryBuilder& lib, const std::string& name, double w, double h, const Art& face,
                     double radius = 14);

// Hover controls play on both pointer enter and leave: frames 2…6 run into
// the hover look and stop, frames 7…12 run back out and wrap onto frame 1,
// which stops again.
inline constexpr int hoverFrames = 12, hoverRestStop = 1, hoverInStop = 6;
void makeHoverControl(LibraryBuilder& lib, const std::string& name, double w, double h, const Art& face, double grow,
                      double radius = 14);

using IconFn = std::function<Art(double cx, double cy, double size, clips::Rgba c)>;

// An icon above a short word, in a w×h box from (0, 0).
Art iconAndWord(double w, double h, const IconFn& icon, const std::string& word, clips::Rgba c);
// An icon alone, centred.
Art iconOnly(double w, double h, const IconFn& icon, double size, clips::Rgba c);

}  // namespace coursec::mainscreen
