#pragma once
// A position in design space (1280 × 800 for the course) or window space;
// which one is always said by the function that takes it.

namespace render {

struct Point {
    double x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace render
