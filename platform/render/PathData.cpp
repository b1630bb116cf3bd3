/*
 * Turns SVG path text into a list of absolute move, line, cubic and close operations, together
 * with a box around them. The parser walks the text once with a single index: run() picks the
 * command in force, step() reads its arguments and appends operations, and the pen position left
 * behind is where the next command starts. Quadratics and elliptical arcs are converted to cubics
 * on the way, so whoever draws the result needs no other curve kind. On bad input the operations
 * read so far are kept and an error message says where reading stopped.
 */
#include "platform/render/PathData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>

namespace render {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

class Parser {
public:
    explicit Parser(std::string_view data) : s_(data) {}

    // Moves the result out of out_, so a parser is good for one run. Empty or blank text gives no
    // operations and no error.
    PathData run() {
        skipSeparators();
        if (i_ < s_.size() && s_[i_] != 'M' && s_[i_] != 'm') return fail("path data must start with a move (M or m)");
        while (true) {
            skipSeparators();
            if (i_ >= s_.size()) break;
            const char c = s_[i_];
            if (!isCommand(c)) {
                if (!startsNumber()) return fail(std::string("unknown command '") + c + "'");
                // Numbers after a command repeat it; after a move they are lines.
                if (command_ == 0) return fail("expected a command");
                // Z takes no arguments, so repeating it for a number would consume nothing and
                // loop forever.
                if (command_ == 'Z' || command_ == 'z') return fail("expected a command after Z");
                if (command_ == 'M') command_ = 'L';
                if (command_ == 'm') command_ = 'l';
            } else {
                command_ = c;
                ++i_;
            }
            const std::size_t before = out_.ops.size();
            // A failed command ends the parse but not the picture: whole commands before it stay,
            // and error is already set by failStep().
            if (!step()) {
                out_.ops.resize(before);
                return std::move(out_);
            }
        }
        return std::move(out_);
    }

private:
    static bool isCommand(char c) {
        switch (c) {
            case 'M':
            case 'm':
            case 'L':
            case 'l':
            case 'H':
            case 'h':
            case 'V':
            case 'v':
            case 'C':
            case 'c':
            case 'S':
            case 's':
            case 'Q':
            case 'q':
            case 'T':
            case 't':
            case 'A':
            case 'a':
            case 'Z':
            case 'z': return true;
            default: return false;
        }
    }

    // Positions count from 1. number() has already skipped separators when it gives up, so "M 5 x"
    // is reported at character 5, the x itself.
    PathData fail(std::string what) {
        out_.error = what + " at character " + std::to_string(i_ + 1);
        return std::move(out_);
    }

    bool failStep(std::string what) {
        out_.error = what + " at character " + std::to_string(i_ + 1);
        return false;
    }

    void skipSpaces() {
        while (i_ < s_.size() && isSpace(s_[i_])) ++i_;
    }

    // Takes at most one comma: in "1,,2" the second one stays and makes the next number() fail.
    void skipSeparators() {
        skipSpaces();
        if (i_ < s_.size() && s_[i_] == ',') {
            ++i_;
            skipSpaces();
        }
    }

    bool startsNumber() const {
        if (i_ >= s_.size()) return false;
        const char c = s_[i_];
        return isDigit(c) || c == '-' || c == '+' || c == '.';
    }

    // Finds the end of the number by hand, then converts exactly that stretch. Numbers may touch
    // where the grammar allows it: "10-5" is 10 and -5, "1.5.5" is 1.5 and .5. On failure i_ stays
    // at the start of the number.
    std::optional<double> number() {
        skipSeparators();
        std::size_t j = i_;
        if (j < s_.size() && (s_[j] == '-' || s_[j] == '+')) ++j;
        const std::size_t digitsFrom = j;
        while (j < s_.size() && isDigit(s_[j])) ++j;
        if (j < s_.size() && s_[j] == '.') {
            ++j;
            while (j < s_.size() && isDigit(s_[j])) ++j;
        }
        // Refuses a bare sign or a lone dot, while "5." and ".5" pass.
        if (j == digitsFrom || (j == digitsFrom + 1 && s_[digitsFrom] == '.')) return std::nullopt;
        if (j < s_.size() && (s_[j] == 'e' || s_[j] == 'E')) {
            std::size_t k = j + 1;
            if (k < s_.size() && (s_[k] == '-' || s_[k] == '+')) ++k;
            // An e counts as an exponent only with a digit after it; otherwise the number ends
            // before the e, which run() then meets as an unknown command.
            if (k < s_.size() && isDigit(s_[k])) {
                while (k < s_.size() && isDigit(s_[k])) ++k;
                j = k;
            }
        }
        std::size_t from = i_;
        if (s_[from] == '+') ++from;  // from_chars takes no leading plus
        double value = 0;
        auto [end, ec] = std::from_chars(s_.data() + from, s_.data() + j, value);
        if (ec != std::errc() || end != s_.data() + j || !std::isfinite(value)) return std::nullopt;
        i_ = j;
        return value;
    }

    // Arc flags are single digits and may be written with no separator.
    std::optional<bool> flag() {
        skipSeparators();
        // Consumes one character, so "0110" after the angle reads as flags 0 and 1 and then the
        // number 10.
        if (i_ < s_.size() && (s_[i_] == '0' || s_[i_] == '1')) return s_[i_++] == '1';
        return std::nullopt;
    }

    bool numbers(double* into, int count) {
        for (int k = 0; k < count; ++k) {
            auto v = number();
            if (!v) return failStep("expected a number");
            into[k] = *v;
        }
        return true;
    }

    void moveTo(double x, double y) {
        // The zeros stand in for control points, which the bounds read for curves only.
        out_.ops.push_back({PathOp::Kind::Move, 0, 0, 0, 0, x, y});
        cx_ = startX_ = x;
        cy_ = startY_ = y;
    }
    void lineTo(double x, double y) {
        out_.ops.push_back({PathOp::Kind::Line, 0, 0, 0, 0, x, y});
        cx_ = x;
        cy_ = y;
    }
    void curveTo(double x1, double y1, double x2, double y2, double x, double y) {
        out_.ops.push_back({PathOp::Kind::Curve, x1, y1, x2, y2, x, y});
        cx_ = x;
        cy_ = y;
    }
    // Raises a quadratic to the same curve as a cubic: each control point lies two thirds of the
    // way from its end to the quadratic's. From 0 by 30 to 60, the controls are 20 and 40.
    void quadTo(double qx, double qy, double x, double y) {
        curveTo(cx_ + 2.0 / 3.0 * (qx - cx_), cy_ + 2.0 / 3.0 * (qy - cy_), x + 2.0 / 3.0 * (qx - x),
                y + 2.0 / 3.0 * (qy - y), x, y);
    }

    // Reads a command's arguments in full before appending, so a false return leaves the pen where
    // it was.
    bool step() {
        // Lower-case letters sort after upper-case ones in ASCII and lie 32 above them; lower case
        // means relative to the pen.
        const bool rel = command_ >= 'a';
        const double ox = rel ? cx_ : 0, oy = rel ? cy_ : 0;
        const char upper = static_cast<char>(rel ? command_ - 32 : command_);
        double v[7] = {};
        char smooth = 0;  // what the next S or T may reflect
        switch (upper) {
            case 'M':
                if (!numbers(v, 2)) return false;
                moveTo(ox + v[0], oy + v[1]);
                break;
            case 'L':
                if (!numbers(v, 2)) return false;
                lineTo(ox + v[0], oy + v[1]);
                break;
            case 'H':
                if (!numbers(v, 1)) return false;
                lineTo(ox + v[0], cy_);
                break;
            case 'V':
                if (!numbers(v, 1)) return false;
                lineTo(cx_, oy + v[0]);
                break;
            case 'C':
                if (!numbers(v, 6)) return false;
                curveTo(ox + v[0], oy + v[1], ox + v[2], oy + v[3], ox + v[4], oy + v[5]);
                // ox and oy are copies from before the curve, so they still give the command's
                // starting point although curveTo() has moved the pen.
                ctrlX_ = ox + v[2];
                ctrlY_ = oy + v[3];
                smooth = 'C';
                break;
            case 'S': {
                if (!numbers(v, 4)) return false;
                // Reflects only after C or S; otherwise the first control point is the pen itself.
                // With the pen at (10, 0) and the last control at (8, 4), the reflection is (12,
                // -4).
                const bool reflect = lastSmooth_ == 'C';
                const double x1 = reflect ? 2 * cx_ - ctrlX_ : cx_, y1 = reflect ? 2 * cy_ - ctrlY_ : cy_;
                curveTo(x1, y1, ox + v[0], oy + v[1], ox + v[2], oy + v[3]);
                ctrlX_ = ox + v[0];
                ctrlY_ = oy + v[1];
                smooth = 'C';
                break;
            }
            case 'Q':
                if (!numbers(v, 4)) return false;
                quadTo(ox + v[0], oy + v[1], ox + v[2], oy + v[3]);
                ctrlX_ = ox + v[0];
                ctrlY_ = oy + v[1];
                smooth = 'Q';
                break;
            case 'T': {
                if (!numbers(v, 2)) return false;
                const bool reflect = lastSmooth_ == 'Q';
                const double qx = reflect ? 2 * cx_ - ctrlX_ : cx_, qy = reflect ? 2 * cy_ - ctrlY_ : cy_;
                quadTo(qx, qy, ox + v[0], oy + v[1]);
                // Keeps the quadratic's control point, not the cubic ones quadTo() derives, so
                // that a chain of T commands reflects correctly.
                ctrlX_ = qx;
                ctrlY_ = qy;
                smooth = 'Q';
                break;
            }
            case 'A': {
                if (!numbers(v, 3)) return false;
                // The flags can't go through numbers(), which would swallow "01" as one number.
                auto large = flag();
                if (!large) return failStep("expected an arc flag (0 or 1)");
                auto sweep = flag();
                if (!sweep) return failStep("expected an arc flag (0 or 1)");
                if (!numbers(v + 3, 2)) return false;
                arcTo(v[0], v[1], v[2], *large, *sweep, ox + v[3], oy + v[4]);
                break;
            }
            case 'Z':
                out_.ops.push_back({PathOp::Kind::Close, 0, 0, 0, 0, startX_, startY_});
                // The pen returns to the start of the subpath, so a relative command after Z
                // counts from there.
                cx_ = startX_;
                cy_ = startY_;
                break;
        }
        // Commands other than C, S, Q and T store 0 here, which breaks the chain of reflections.
        lastSmooth_ = smooth;
        return true;
    }

    // Endpoint to centre parameterisation, then cubics of at most a quarter
    // turn each, which keeps the approximation error far below a pixel.
    void arcTo(double rx, double ry, double angleDeg, bool large, bool sweep, double x, double y) {
        rx = std::fabs(rx);
        ry = std::fabs(ry);
        // An arc ending where it starts adds nothing, so a full circle has to be written as two
        // arcs.
        if ((x == cx_ && y == cy_)) return;
        // A zero radius becomes a straight line, which also keeps the divisions below from
        // dividing by zero.
        if (rx == 0 || ry == 0) {
            lineTo(x, y);
            return;
        }
        const double phi = angleDeg * std::numbers::pi / 180.0;
        const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
        // Half the chord, next turned into the ellipse's own axes, with the chord's midpoint as
        // origin.
        const double dx = (cx_ - x) / 2, dy = (cy_ - y) / 2;
        const double x1p = cosPhi * dx + sinPhi * dy, y1p = -sinPhi * dx + cosPhi * dy;
        const double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
        // Radii too short to span the chord grow just enough. Radii of 5 over a chord of 20 give
        // lambda 4, so both double to 10.
        if (lambda > 1) {
            rx *= std::sqrt(lambda);
            ry *= std::sqrt(lambda);
        }
        const double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
        const double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
        // After that scaling num can round to slightly below zero, and its root would be NaN.
        double coef = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
        // Two centres fit, one on either side of the chord; the flags choose. From (0, 0) to (6,
        // 0) with radii 5, equal flags give (3, -4) and differing ones (3, 4).
        if (large == sweep) coef = -coef;
        const double cxp = coef * rx * y1p / ry, cyp = -coef * ry * x1p / rx;
        const double centreX = cosPhi * cxp - sinPhi * cyp + (cx_ + x) / 2;
        const double centreY = sinPhi * cxp + cosPhi * cyp + (cy_ + y) / 2;
        // Signed angle from u to v, between minus and plus half a turn.
        auto angle = [](double ux, double uy, double vx, double vy) {
            return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
        };
        const double ux = (x1p - cxp) / rx, uy = (y1p - cyp) / ry;
        const double vx = (-x1p - cxp) / rx, vy = (-y1p - cyp) / ry;
        const double theta = angle(1, 0, ux, uy);
        double delta = angle(ux, uy, vx, vy);
        // Gives delta the direction sweep asks for. Around (3, 4) in the example above it starts
        // as about 74 degrees; without sweep it becomes about -286, the long way round.
        if (!sweep && delta > 0) delta -= 2 * std::numbers::pi;
        if (sweep && delta < 0) delta += 2 * std::numbers::pi;
        // The small subtraction keeps a half turn that rounds a hair above two quarters from being
        // cut into three pieces. -286 degrees takes four.
        const int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (std::numbers::pi / 2) - 1e-9)));
        const double seg = delta / segments;
        // Handle length for a cubic following an arc of seg, about 0.552 for a quarter turn. It
        // takes the sign of seg, so handles also point the right way on backward arcs.
        const double k = 4.0 / 3.0 * std::tan(seg / 4);
        auto point = [&](double t, double& px, double& py) {
            const double ex = rx * std::cos(t), ey = ry * std::sin(t);
            px = cosPhi * ex - sinPhi * ey + centreX;
            py = sinPhi * ex + cosPhi * ey + centreY;
        };
        // Derivative of point() by t, left unnormalised because k expects its length to carry the
        // radii.
        auto tangent = [&](double t, double& tx, double& ty) {
            const double ex = -rx * std::sin(t), ey = ry * std::cos(t);
            tx = cosPhi * ex - sinPhi * ey;
            ty = sinPhi * ex + cosPhi * ey;
        };
        double t0 = theta;
        for (int n = 0; n < segments; ++n) {
            const double t1 = t0 + seg;
            double p0x, p0y, p1x, p1y, d0x, d0y, d1x, d1y;
            point(t0, p0x, p0y);
            point(t1, p1x, p1y);
            tangent(t0, d0x, d0y);
            tangent(t1, d1x, d1y);
            if (n == segments - 1) {
                p1x = x;  // land exactly where the data said
                p1y = y;
            }
            curveTo(p0x + k * d0x, p0y + k * d0y, p1x - k * d1x, p1y - k * d1y, p1x, p1y);
            t0 = t1;
        }
    }

    // A view, not a copy: the text must outlive the parser.
    std::string_view s_;
    std::size_t i_ = 0;
    char command_ = 0;
    char lastSmooth_ = 0;
    // Absolute coordinates. The control point means something only while lastSmooth_ is not 0.
    double cx_ = 0, cy_ = 0, startX_ = 0, startY_ = 0, ctrlX_ = 0, ctrlY_ = 0;
    PathData out_;
};

}  // namespace

// Curves are bounded by their control points, so the box holds the curve but may be larger. From
// (0, 0) to (60, 0) with both controls at y 30, the curve reaches 22.5 and the box 30. With no
// operations the box keeps its initial values.
PathData parsePathData(std::string_view data) {
    PathData p = Parser(data).run();
    auto grow = [&p](double x, double y) {
        p.minX = std::min(p.minX, x);
        p.minY = std::min(p.minY, y);
        p.maxX = std::max(p.maxX, x);
        p.maxY = std::max(p.maxY, y);
    };
    for (const PathOp& op : p.ops) {
        if (op.kind == PathOp::Kind::Curve) {
            grow(op.x1, op.y1);
            grow(op.x2, op.y2);
        }
        grow(op.x, op.y);
    }
    return p;
}

}  // namespace render
