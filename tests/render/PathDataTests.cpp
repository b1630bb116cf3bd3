/*
 * Feeds path strings to parsePathData and checks the operations it returns: their kinds, end
 * points and control points, and the error text with its position when the data is faulty.
 * Parameterized tables hold the good and bad strings, while separate tests cover curve reflection,
 * arc direction and arc radii. Arc direction is judged by handing the parsed operations to cairo
 * and asking which points the filled path contains.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include "platform/render/Geometry.h"
#include "platform/render/PathData.h"

namespace render {
namespace {

using K = PathOp::Kind;

// One good string with the operations it should give. The end is the absolute position of the last
// operation, even for relative commands; for a close it is the start of the subpath.
struct EndCase {
    const char* data;
    std::vector<K> kinds;
    double endX, endY;
};

class PathEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(PathEnds, ParsesToAbsoluteOps) {
    const EndCase& c = GetParam();
    const PathData p = parsePathData(c.data);
    ASSERT_TRUE(p.ok()) << c.data << ": " << p.error;
    std::vector<K> kinds;
    for (const auto& op : p.ops) kinds.push_back(op.kind);
    EXPECT_EQ(kinds, c.kinds) << c.data;
    // An assertion rather than an expectation, because back() on an empty list is undefined.
    ASSERT_FALSE(p.ops.empty());
    EXPECT_NEAR(p.ops.back().x, c.endX, 1e-9) << c.data;
    EXPECT_NEAR(p.ops.back().y, c.endY, 1e-9) << c.data;
}

// Extra pairs after a move are lines. In "M-.5.5e1 1E1-1" a second dot or a sign starts a new
// number, giving -0.5, 5, 10, -1. In "1110 0" the arc flags are single digits, so it reads 1, 1,
// 10, 0. Quadratic curves come out as Curve like cubic ones. A half circle takes two curves, the
// 300° arc four, and a zero radius becomes a line. After z the pen is back at the subpath's start,
// so "M10 10h10zl5 5" ends at (15,15).
INSTANTIATE_TEST_SUITE_P(
    Commands, PathEnds,
    ::testing::Values(EndCase{"M10 20 L30 40", {K::Move, K::Line}, 30, 40},
                      EndCase{"m10 20 l30 40", {K::Move, K::Line}, 40, 60},
                      EndCase{"M0,0 10,10 20,0", {K::Move, K::Line, K::Line}, 20, 0},
                      EndCase{"m5 5 10 0 0 10", {K::Move, K::Line, K::Line}, 15, 15},
                      EndCase{"M1 2H10V20h-5v-3", {K::Move, K::Line, K::Line, K::Line, K::Line}, 5, 17},
                      EndCase{"M0 0C1 1 2 2 3 3c1 0 2 0 3 0", {K::Move, K::Curve, K::Curve}, 6, 3},
                      EndCase{"M0 0Q10 10 20 0q10-10 20 0", {K::Move, K::Curve, K::Curve}, 40, 0},
                      EndCase{"M0 0Q10 10 20 0T40 0t20 0", {K::Move, K::Curve, K::Curve, K::Curve}, 60, 0},
                      EndCase{
                          "M0 0C0 10 10 10 10 0S20-10 20 0s10 10 10 0", {K::Move, K::Curve, K::Curve, K::Curve}, 30, 0},
                      EndCase{"M10 10h10v10z", {K::Move, K::Line, K::Line, K::Close}, 10, 10},
                      EndCase{"M10 10h10zl5 5", {K::Move, K::Line, K::Close, K::Line}, 15, 15},
                      EndCase{"M-.5.5e1 1E1-1", {K::Move, K::Line}, 10, -1}, EndCase{"M+1 +2", {K::Move}, 1, 2},
                      EndCase{"M0 0A10 10 0 0 1 20 0", {K::Move, K::Curve, K::Curve}, 20, 0},
                      EndCase{"M0 0a10 10 0 1110 0", {K::Move, K::Curve, K::Curve, K::Curve, K::Curve}, 10, 0},
                      EndCase{"M0 0A0 5 0 0 1 20 0", {K::Move, K::Line}, 20, 0}));

TEST(PathData, SmoothCurvesReflectOnlyTheirOwnKind) {
    // S after C reflects the second control point; S after a line starts at the pen.
    const PathData afterCurve = parsePathData("M0 0C0 10 10 10 10 0S20 -10 20 0");
    ASSERT_TRUE(afterCurve.ok());
    // The first curve ends at (10,0) with its second control point at (10,10). Mirrored through
    // the end, that is (2·10 − 10, 2·0 − 10) = (10,-10).
    EXPECT_DOUBLE_EQ(afterCurve.ops[2].x1, 10);
    EXPECT_DOUBLE_EQ(afterCurve.ops[2].y1, -10);
    const PathData afterLine = parsePathData("M0 0L10 0S20 -10 20 0");
    ASSERT_TRUE(afterLine.ok());
    EXPECT_DOUBLE_EQ(afterLine.ops[2].x1, 10);
    EXPECT_DOUBLE_EQ(afterLine.ops[2].y1, 0);
}

TEST(PathData, ArcsFollowTheirSweep) {
    // A half circle from (0,0) to (20,0) with radius 10: clockwise on screen
    // (sweep 1) passes (10,-10); the other way passes (10,10).
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    // One pixel is enough: cairo_in_fill works on the path's geometry and ignores the surface's
    // size.
    cairo_t* cr = cairo_create(s);
    for (auto [data, insideY] : {std::pair{"M0 0A10 10 0 0 1 20 0Z", -5.0}, std::pair{"M0 0A10 10 0 0 0 20 0Z", 5.0}}) {
        // The context is shared by both rounds; without this the first arc would still be part of
        // the path when the second is tested.
        cairo_new_path(cr);
        appendPathData(cr, parsePathData(data));
        // With radius 10, a point 5 from the chord lies inside the half disc. Its mirror image
        // lies across the chord, and 5 × 2.2 = 11 is just past the arc, which also catches an arc
        // that bulges too far.
        EXPECT_TRUE(cairo_in_fill(cr, 10, insideY)) << data;
        EXPECT_FALSE(cairo_in_fill(cr, 10, -insideY)) << data;
        EXPECT_FALSE(cairo_in_fill(cr, 10, insideY * 2.2)) << data;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

TEST(PathData, TooSmallArcRadiiGrowToReachTheEnd) {
    // The ends are 20 apart, so no circle of radius 1 can join them; the radius has to grow to 10.
    // The end point must still come out exactly.
    const PathData p = parsePathData("M0 0A1 1 0 0 1 20 0");
    ASSERT_TRUE(p.ok());
    EXPECT_DOUBLE_EQ(p.ops.back().x, 20);
    EXPECT_DOUBLE_EQ(p.ops.back().y, 0);
}

// One faulty string, the exact message expected, and how many complete operations before the fault
// are kept.
struct BadCase {
    const char* data;
    const char* error;
    std::size_t opsKept;
};

class BadPathData : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadPathData, SaysWhatAndWhereAndKeepsWhatCameBefore) {
    const BadCase& c = GetParam();
    const PathData p = parsePathData(c.data);
    EXPECT_EQ(p.error, c.error) << c.data;
    EXPECT_EQ(p.ops.size(), c.opsKept) << c.data;
}

// Positions count from 1, and a number missing at the end is reported one past the last character:
// "M0 0 L10" has 8 characters, so 9. A command cut short adds no operation, as with the curve
// lacking its last numbers. In "L1e 2" the 1 is read alone and the fault falls on the e. A number
// too large for a double, such as 1e999, is refused as no number.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadPathData,
    ::testing::Values(BadCase{"L10 10", "path data must start with a move (M or m) at character 1", 0},
                      BadCase{"M0 0 L10", "expected a number at character 9", 1},
                      BadCase{"M0 0 X 5 5", "unknown command 'X' at character 6", 1},
                      BadCase{"M0 0 L1 1 C1 2 3", "expected a number at character 17", 2},
                      BadCase{"M0 0 A5 5 0 2 1 10 10", "expected an arc flag (0 or 1) at character 13", 1},
                      BadCase{"M0 0 L1 1 z 5", "expected a command after Z at character 13", 3},
                      BadCase{"M0 0 L1e 2", "expected a number at character 8", 1},
                      BadCase{"M 1e999 0", "expected a number at character 3", 0}));

TEST(PathData, EmptyDataIsNoPathAndNoFault) {
    EXPECT_TRUE(parsePathData("").ok());
    EXPECT_TRUE(parsePathData("  \n").ops.empty());
}

}  // namespace
}  // namespace render
