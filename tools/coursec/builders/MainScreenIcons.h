#pragma once
// The main screen's icons as vector art, each drawn centred on (cx, cy) in a
// square of side `size`, so one drawing serves every control size.

#include "tools/coursec/builders/MainScreenStyle.h"

namespace coursec::mainscreen::icon {

Art play(double cx, double cy, double size, clips::Rgba c);
Art pause(double cx, double cy, double size, clips::Rgba c);
Art stop(double cx, double cy, double size, clips::Rgba c);
Art next(double cx, double cy, double size, clips::Rgba c);
Art previous(double cx, double cy, double size, clips::Rgba c);
Art chevronLeft(double cx, double cy, double size, clips::Rgba c);
Art chevronRight(double cx, double cy, double size, clips::Rgba c);
Art plus(double cx, double cy, double size, clips::Rgba c);
Art minus(double cx, double cy, double size, clips::Rgba c);
Art cross(double cx, double cy, double size, clips::Rgba c);
Art tick(double cx, double cy, double size, clips::Rgba c);
Art info(double cx, double cy, double size, clips::Rgba c);
Art globe(double cx, double cy, double size, clips::Rgba c);
Art social(double cx, double cy, double size, clips::Rgba c);  // a bold "f" on a rounded square
Art power(double cx, double cy, double size, clips::Rgba c);
Art clock(double cx, double cy, double size, clips::Rgba c);
Art palette(double cx, double cy, double size);  // three overlapping colour dots
Art textToggle(double cx, double cy, double size, clips::Rgba c);
Art speaker(double cx, double cy, double size, clips::Rgba c);
Art note(double cx, double cy, double size, clips::Rgba c);  // two joined quavers
Art book(double cx, double cy, double size, clips::Rgba c);
Art quiz(double cx, double cy, double size, clips::Rgba c);
Art letters(double cx, double cy, double size, clips::Rgba c);
Art microphone(double cx, double cy, double size, clips::Rgba c);

}  // namespace coursec::mainscreen::icon
