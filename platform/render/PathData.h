#pragma once
// SVG path data ("M 10 10 h 20 a 5 5 0 0 1 5 5 z") turned into absolute
// moves, lines and cubic curves that Cairo draws directly. Quadratic curves
// and elliptical arcs become cubics here, once, so drawing needs no state.

#include <string>
#include <string_view>
#include <vector>

namespace render {

struct PathOp {
    enum class Kind { Move, Line, Curve, Close };
    Kind kind = Kind::Move;
    // Curve: control points (x1,y1), (x2,y2) and end (x,y); Move/Line: (x,y).
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x = 0, y = 0;
};

struct PathData {
    std::vector<PathOp> ops;
    // Empty when the data parsed. Otherwise what is wrong and where
    // ("expected a number at character 12"); `ops` then holds what came
    // before the fault, which is what a browser would still draw.
    std::string error;
    bool ok() const { return error.empty(); }
};

PathData parsePathData(std::string_view data);

}  // namespace render
