#pragma once
// The speaker pictures of "persons". Each frame's picture is drawn by one
// function, so illustrated portraits can take the place of these simple
// drawn faces without touching the rest of the clip.

#include <string>

#include "tools/coursec/CourseData.h"
#include "tools/coursec/LibraryBuilder.h"
#include "tools/coursec/builders/Geometry.h"

namespace coursec::conversation {

// Where the picture goes in the clip's own space; the speaker's name sits
// below it.
inline constexpr geometry::Box portraitPicture{0, 0, geometry::portrait.w, 256};
inline constexpr double portraitCornerRadius = 16;

// Draws the picture of speaker `label` on frame `frame` of `persons`, inside
// portraitPicture. "nophoto" gets a scene without a person.
void drawPortrait(SymbolBuilder& persons, int frame, const std::string& label, const CourseData& course);

}  // namespace coursec::conversation
