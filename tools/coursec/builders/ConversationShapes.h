#pragma once
// Path data for cards whose pieces are stacked: rounded on one side only.

#include <string>

namespace coursec::conversation {

// A rectangle with its top corners rounded.
std::string roundedTop(double x, double y, double w, double h, double r);
// A rectangle with its bottom corners rounded.
std::string roundedBottom(double x, double y, double w, double h, double r);

}  // namespace coursec::conversation
