#pragma once
// Keyframed motion for the main screen's entrances and panels. Tweens in
// the runtime are linear; an eased move is laid as a few linear pieces.

#include <vector>

#include "platform/clips/Symbol.h"

namespace coursec::mainscreen {

clips::Placement2D place(double x, double y, double alpha = 1, double scale = 1);

// Appends keys that carry `from` to `to` over frames first…last, slowing
// down towards the end; the key on `last` holds.
void easeOut(std::vector<clips::Keyframe>& keys, int first, int last, clips::Placement2D from, clips::Placement2D to);
// The same, speeding up from the start (for things leaving).
void easeIn(std::vector<clips::Keyframe>& keys, int first, int last, clips::Placement2D from, clips::Placement2D to);
// A key that holds `at` from `frame` on.
void hold(std::vector<clips::Keyframe>& keys, int frame, clips::Placement2D at);

// An element present from `present` that waits out of place (offset by dx,
// dy and transparent) until `start`, then comes to (x, y) by `end`.
std::vector<clips::Keyframe> entrance(double x, double y, int present, int start, int end, double dx, double dy);

}  // namespace coursec::mainscreen
