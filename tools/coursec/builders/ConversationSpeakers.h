#pragma once
// Who a speaker label stands for, as the lessons declare their speakers.

#include <string>

#include "tools/coursec/CourseData.h"

namespace coursec::conversation {

// Throws std::runtime_error when no lesson declares `label`.
const Speaker& speakerOf(const CourseData& course, const std::string& label);

// The first word of the speaker's name: what the strip and the picture show.
std::string speakerName(const CourseData& course, const std::string& label);

}  // namespace coursec::conversation
