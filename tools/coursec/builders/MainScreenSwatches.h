#pragma once
// The three colour swatches. Each shows, in small, what it makes of the
// sentence strip: the strip's own colours put through the swatch's colour
// transform, so the learner sees the result before choosing it.

#include <array>
#include <string_view>

#include "platform/clips/Art.h"
#include "platform/clips/Transform.h"
#include "tools/coursec/BuildContext.h"

namespace coursec::mainscreen {

struct StripLook {
    clips::Rgba rim, ground, text;
};

// The strip's rim, the ground its text stands on and its text colour, as
// its builder drew them on its first page; dark grounds with warm white
// text when there is no strip.
StripLook stripLook(LibraryBuilder& lib);

struct Swatch {
    std::string_view instance;
    clips::ColorTransform transform;  // what the course sets on the strip for it
    std::string_view name;            // what a learner calls the colour it gives
};
const std::array<Swatch, 3>& swatches();

// A colour as a colour transform draws it: each channel times its
// multiplier plus its offset, clamped to 0–255.
clips::Rgba transformed(clips::Rgba c, const clips::ColorTransform& t);

void buildSwatches(BuildContext& ctx);

}  // namespace coursec::mainscreen
