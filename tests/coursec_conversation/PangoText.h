#pragma once
// Lays a text shape out the way the renderer does (Pango, 72 dpi so sizes
// are design pixels, unhinted metrics), to see what a learner would see.

#include "platform/clips/Art.h"

namespace coursec::test {

struct LaidText {
    double width = 0, height = 0;  // the logical extents
    int lines = 0;
};

LaidText layOut(const clips::Shape& text);

}  // namespace coursec::test
