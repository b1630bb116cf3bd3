/*
 * Draws each icon as a short list of shapes from a centre, a size and mostly one colour. Outlines
 * are written in icon units through a Pen, which turns them into absolute path data as it goes;
 * filled or stroked then makes a shape of that data. Rectangles, ellipses and text use the Pen
 * only to convert their coordinates and lengths. Line widths are lengths in icon units as well, so
 * an icon keeps its proportions at every size. Nothing is shared between calls.
 */
#include "tools/coursec/builders/MainScreenIcons.h"

#include "tools/coursec/ArtKit.h"

namespace coursec::mainscreen::icon {

namespace {

// Writes path data in icon units: (-0.5, -0.5) is the top-left corner of
// the icon's square, (0.5, 0.5) its bottom-right.
class Pen {
public:
    Pen(double cx, double cy, double size) : cx_(cx), cy_(cy), s_(size) {}
    Pen& M(double u, double v) { return cmd('M').pt(u, v); }
    Pen& L(double u, double v) { return cmd('L').pt(u, v); }
    Pen& Q(double u1, double v1, double u, double v) { return cmd('Q').pt(u1, v1).pt(u, v); }
    Pen& C(double u1, double v1, double u2, double v2, double u, double v) {
        return cmd('C').pt(u1, v1).pt(u2, v2).pt(u, v);
    }
    // An elliptical arc of radius r (icon units) to (u, v).
    Pen& A(double r, bool large, bool sweep, double u, double v) {
        cmd('A');
        // Path arcs take two radii, a rotation and two flags. Equal radii make the arc circular,
        // so the rotation can stay 0. The radius is a length and is only scaled: 0.42 at size 40
        // gives 16.8.
        d_ += num(r * s_) + " " + num(r * s_) + " 0 " + (large ? "1 " : "0 ") + (sweep ? "1 " : "0 ");
        return pt(u, v);
    }
    Pen& Z() { return cmd('Z'); }
    const std::string& data() const { return d_; }
    // x and y give positions and add the centre, while len gives lengths and must not. At centre
    // 50 and size 40, x(-0.28) is 38.8 but len(0.28) is 11.2.
    double x(double u) const { return cx_ + u * s_; }
    double y(double v) const { return cy_ + v * s_; }
    double len(double k) const { return k * s_; }

private:
    // Starts a command, with a space before all but the first, and returns the pen so that calls
    // can be chained.
    Pen& cmd(char c) {
        if (!d_.empty()) d_ += ' ';
        d_ += c;
        return *this;
    }
    // Appends one point. Commands are upper case, so the path data takes these coordinates as
    // absolute.
    Pen& pt(double u, double v) {
        d_ += ' ' + num(x(u)) + ' ' + num(y(v));
        return *this;
    }
    double cx_, cy_, s_;
    std::string d_;
};

clips::Shape filled(const Pen& p, clips::Rgba c) { return art::path(p.data(), art::solid(c)); }
// The empty paint leaves the inside unfilled. The width is in final units, not icon units, so
// callers pass it through len.
clips::Shape stroked(const Pen& p, clips::Rgba c, double width) {
    return art::outlined(art::path(p.data(), clips::Paint{}), c, width);
}
// Takes the top-left corner, not the centre. The corner radius is a third of the shorter side, so
// thin bars get softly rounded ends.
clips::Shape bar(const Pen& p, double u, double v, double w, double h, clips::Rgba c) {
    return art::roundRect(p.x(u), p.y(v), p.len(w), p.len(h), p.len(std::min(w, h) / 3), art::solid(c));
}

}  // namespace

Art play(double cx, double cy, double size, clips::Rgba c) {
    Pen p(cx, cy, size);
    // The tip reaches 0.38 to the right and the base only 0.28 to the left, which keeps the
    // triangle's centre of mass near the middle, at -0.06.
    p.M(-0.28, -0.38).L(0.38, 0).L(-0.28, 0.38).Z();
    return {filled(p, c)};
}

Art pause(double cx, double cy, double size, clips::Rgba c) {
    Pen p(cx, cy, size);
    return {bar(p, -0.3, -0.36, 0.2, 0.72, c), bar(p, 0.1, -0.36, 0.2, 0.72, c)};
}

Art stop(double cx, double cy, double size, clips::Rgba c) {
    Pen p(cx, cy, size);
    return {art::roundRect(p.x(-0.32), p.y(-0.32), p.len(0.64), p.len(0.64), p.len(0.1), art::solid(c))};
}

Art next(double cx, double cy, double size, clips::Rgba c) {
    Pen p(cx, cy, size);
    // The tip ends at 0.18 and the bar starts at 0.2, leaving a sliver between them.
    p.M(-0.36, -0.34).L(0.18, 0).L(-0.36, 0.34).Z();
    return {filled(p, c), bar(p, 0.2, -0.34, 0.14, 0.68, c)};
}

Art previous(double cx, double cy, double size, clips::Rgba c) {
    Pen p(cx, cy, size);
    p.M(0.36, -0.34).L(-0.18, 0).L(0.36, 0.34).Z();
    // The mirror image of next. A bar is placed by its left edge, so the one from 0.2 to 0.34
    // becomes one that starts at -0.34.
    return {filled(p, c), bar(p, -0.34, -0.34, 0.14, 0.68, c)};
}

Art chevronLeft(double cx, double cy, double size, clips::Rgba c) {
    Pen p(cx, cy, size);
    // The path is left open, without Z; closing it would add a third side and make a triangle.
    p.M(0.14, -0.32).L(-0.18, 0).L(0.14, 0.32);
    return {stroked(p, c, p.len(0.12))};
}

Art chevronRight(double cx, double cy, double size, clips::Rgba c) {
    Pen p(cx, cy, size);
    p.M(-0.14, -0.32).L(0.18, 0).L(-0.14, 0.32);
    return {stroked(p, c, p.len(0.12))};
}

Art plus(double cx, double cy, double size, clips::Rgba c) {
    Pen p(cx, cy, size);
    return {bar(p, -0.34, -0.06, 0.68, 0.12, c), bar(p, -0.06, -0.34, 0.12, 0.68, c)};
}

Art minus(double cx, double cy, double size, clips::Rgba c) {
    Pen p(cx, cy, size);
    // The same bar as the horizontal one of plus, so the two signs match side by side.
    return {bar(p, -0.34, -0.06, 0.68, 0.12, c)};
}

Art cross(double cx, double cy, double size, clips::Rgba c) {
    Pen p(cx, cy, size);
    // The second M lifts the pen, so the two diagonals are separate strokes of one path.
    p.M(-0.28, -0.28).L(0.28, 0.28).M(0.28, -0.28).L(-0.28, 0.28);
    return {stroked(p, c, p.len(0.13))};
}

Art tick(double cx, double cy, double size, clips::Rgba c) {
    Pen p(cx, cy, size);
    p.M(-0.32, 0.02).L(-0.1, 0.24).L(0.32, -0.24);
    return {stroked(p, c, p.len(0.13))};
}

Art info(double cx, double cy, double size, clips::Rgba c) {
    Pen p(cx, cy, size);
    Pen ring(cx, cy, size);
    // The circle is made of two half arcs, because an arc that ends where it starts draws nothing.
    ring.M(0, -0.42).A(0.42, true, true, 0, 0.42).A(0.42, true, true, 0, -0.42).Z();
    return {stroked(ring, c, p.len(0.08)),
            art::ellipse(p.x(-0.065), p.y(-0.27), p.len(0.13), p.len(0.13), art::solid(c)),
            bar(p, -0.06, -0.08, 0.12, 0.36, c)};
}

Art globe(double cx, double cy, double size, clips::Rgba c) {
    Pen ring(cx, cy, size);
    ring.M(0, -0.42).A(0.42, true, true, 0, 0.42).A(0.42, true, true, 0, -0.42).Z();
    Pen meridian(cx, cy, size);
    // A narrow closed curve from pole to pole. The control points lie at 0.26, but a cubic reaches
    // only three quarters of that, so it bulges to about 0.195 each side.
    meridian.M(0, -0.42).C(-0.26, -0.2, -0.26, 0.2, 0, 0.42).C(0.26, 0.2, 0.26, -0.2, 0, -0.42).Z();
    Pen lines(cx, cy, size);
    // The upper and lower lines stop at 0.34; the ring is about 0.37 wide to each side at that
    // height, so they end just inside it.
    lines.M(-0.42, 0).L(0.42, 0).M(-0.34, -0.2).L(0.34, -0.2).M(-0.34, 0.2).L(0.34, 0.2).M(0, -0.42).L(0, 0.42);
    const double w = ring.len(0.06);
    return {stroked(ring, c, w), stroked(meridian, c, w), stroked(lines, c, w)};
}

Art social(double cx, double cy, double size, clips::Rgba c) {
    Pen p(cx, cy, size);
    const double side = p.len(0.8);
    // The letter's size is cut to a whole number for the font: at size 26 it is int(16.12), or 16.
    return {
        art::outlined(art::roundRect(p.x(-0.4), p.y(-0.4), side, side, p.len(0.16), clips::Paint{}), c, p.len(0.07)),
        art::text(p.x(-0.4), p.y(-0.36), side, p.len(0.76), "f", font(int(size * 0.62), true), c,
                  clips::TextAlign::Center)};
}

Art power(double cx, double cy, double size, clips::Rgba c) {
    Pen arc(cx, cy, size);
    // The large arc, drawn anticlockwise, goes round by the bottom from upper left to upper right.
    // That leaves the gap at the top, where the stem comes down.
    arc.M(-0.24, -0.26).A(0.36, true, false, 0.24, -0.26);
    Pen stem(cx, cy, size);
    stem.M(0, -0.42).L(0, -0.02);
    return {stroked(arc, c, arc.len(0.1)), stroked(stem, c, stem.len(0.1))};
}

Art clock(double cx, double cy, double size, clips::Rgba c) {
    Pen ring(cx, cy, size);
    ring.M(0, -0.42).A(0.42, true, true, 0, 0.42).A(0.42, true, true, 0, -0.42).Z();
    Pen hands(cx, cy, size);
    // One stroke for both hands, bending at the centre, so they join without a gap.
    hands.M(0, -0.26).L(0, 0).L(0.2, 0.12);
    return {stroked(ring, c, ring.len(0.08)), stroked(hands, c, hands.len(0.09))};
}

Art palette(double cx, double cy, double size) {
    Pen p(cx, cy, size);
    const double d = p.len(0.5);
    // The dots are half the size across and their centres at most 0.4 apart, so they overlap; the
    // rim in the card's colour keeps them apart to the eye. Before "::" the name palette skips
    // this function, so palette::card() still finds the colour.
    auto dot = [&](double u, double v, unsigned hex) {
        return art::outlined(art::ellipse(p.x(u) - d / 2, p.y(v) - d / 2, d, d, art::solid(art::rgb(hex))),
                             palette::card(), p.len(0.04));
    };
    return {dot(-0.2, 0.14, 0x3d7bff), dot(0.2, 0.14, 0xff4646), dot(0, -0.18, 0xff8a1e)};
}

Art textToggle(double cx, double cy, double size, clips::Rgba c) {
    Pen p(cx, cy, size);
    return {art::text(p.x(-0.5), p.y(-0.36), p.len(1), p.len(0.72), "Aa", font(int(size * 0.5), true), c,
                      clips::TextAlign::Center),
            bar(p, -0.4, 0.3, 0.8, 0.08, c)};
}

Art speaker(double cx, double cy, double size, clips::Rgba c) {
    Pen body(cx, cy, size);
    body.M(-0.4, -0.14).L(-0.2, -0.14).L(0.04, -0.36).L(0.04, 0.36).L(-0.2, 0.14).L(-0.4, 0.14).Z();
    Pen waves(cx, cy, size);
    // Two arcs opening away from the speaker. A quadratic goes halfway to its control point, so
    // they reach 0.21 and 0.36.
    waves.M(0.16, -0.14).Q(0.26, 0, 0.16, 0.14).M(0.26, -0.28).Q(0.46, 0, 0.26, 0.28);
    return {filled(body, c), stroked(waves, c, waves.len(0.07))};
}

Art note(double cx, double cy, double size, clips::Rgba c) {
    // This pen writes no path; it only converts coordinates for the two heads.
    Pen heads(cx, cy, size);
    Pen stems(cx, cy, size);
    // One line goes up the left stem, along the top of the beam and down the right stem. Each stem
    // ends at the right edge of its head: the left head spans -0.36 to -0.08 and its stem stands
    // at -0.1.
    stems.M(-0.1, 0.3).L(-0.1, -0.3).L(0.42, -0.4).L(0.42, 0.2);
    Pen beam(cx, cy, size);
    beam.M(-0.1, -0.3).L(0.42, -0.4).L(0.42, -0.24).L(-0.1, -0.14).Z();
    Art a;
    a.push_back(art::ellipse(heads.x(-0.36), heads.y(0.18), heads.len(0.28), heads.len(0.22), art::solid(c)));
    a.push_back(art::ellipse(heads.x(0.16), heads.y(0.08), heads.len(0.28), heads.len(0.22), art::solid(c)));
    a.push_back(stroked(stems, c, stems.len(0.07)));
    a.push_back(filled(beam, c));
    return a;
}

Art book(double cx, double cy, double size, clips::Rgba c) {
    Pen left(cx, cy, size);
    // The pages are mirror images that share the spine at u = 0, from -0.26 to 0.38. A change to
    // one side must be made to the other with u negated.
    left.M(0, -0.26).C(-0.14, -0.36, -0.3, -0.36, -0.44, -0.3).L(-0.44, 0.34).C(-0.3, 0.28, -0.14, 0.28, 0, 0.38).Z();
    Pen right(cx, cy, size);
    right.M(0, -0.26).C(0.14, -0.36, 0.3, -0.36, 0.44, -0.3).L(0.44, 0.34).C(0.3, 0.28, 0.14, 0.28, 0, 0.38).Z();
    const double w = left.len(0.07);
    return {stroked(left, c, w), stroked(right, c, w)};
}

Art quiz(double cx, double cy, double size, clips::Rgba c) {
    Pen box(cx, cy, size);
    Pen tick(cx, cy, size);
    tick.M(-0.2, 0.02).L(-0.04, 0.18).L(0.24, -0.16);
    const double w = box.len(0.08);
    return {
        art::outlined(
            art::roundRect(box.x(-0.4), box.y(-0.4), box.len(0.8), box.len(0.8), box.len(0.14), clips::Paint{}), c, w),
        stroked(tick, c, box.len(0.1))};
}

Art letters(double cx, double cy, double size, clips::Rgba c) {
    Pen p(cx, cy, size);
    // The text box is 1.2 wide, 0.1 beyond the icon's square on each side, to give the three
    // characters room.
    return {art::text(p.x(-0.6), p.y(-0.32), p.len(1.2), p.len(0.64), "A–Z", font(int(size * 0.4), true), c,
                      clips::TextAlign::Center),
            bar(p, -0.42, 0.3, 0.84, 0.07, c)};
}

Art microphone(double cx, double cy, double size, clips::Rgba c) {
    Pen p(cx, cy, size);
    Pen cup(cx, cy, size);
    // The cup ends its first half at (0, 0.28), exactly where the stand begins.
    cup.M(-0.28, -0.02).Q(-0.28, 0.28, 0, 0.28).Q(0.28, 0.28, 0.28, -0.02);
    Pen stand(cx, cy, size);
    stand.M(0, 0.28).L(0, 0.42).M(-0.16, 0.42).L(0.16, 0.42);
    const double w = p.len(0.07);
    // The radius is half the width of 0.28, which rounds both ends fully into a capsule.
    return {art::roundRect(p.x(-0.14), p.y(-0.42), p.len(0.28), p.len(0.56), p.len(0.14), art::solid(c)),
            stroked(cup, c, w), stroked(stand, c, w)};
}

}  // namespace coursec::mainscreen::icon
