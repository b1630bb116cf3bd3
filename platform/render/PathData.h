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
    // A box around every point and control point: the path lies inside it,
    // so a point outside needs no closer test. Empty (min > max) with no ops.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    bool ok() const { return error.empty(); }
};

PathData parsePathData(std::string_view data);

}  // namespace render
