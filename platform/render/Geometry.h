#pragma once
// Geometry that drawing and hit testing must agree on: the outline of each
// shape kind, how a placement becomes a matrix, and where a slider's thumb
// sits. Keeping it in one place means a control is hit exactly where it is
// drawn.

#include <cairo.h>

#include "platform/clips/Art.h"
#include "platform/clips/Symbol.h"
#include "platform/clips/Transform.h"
#include "platform/render/PathData.h"
#include "platform/render/Point.h"

namespace render {

// The outline of a Rect, RoundRect, Ellipse or Path (given its parsed data)
// added to the current path of `cr` in the shape's own space. Text and Image
// shapes add their box.
void appendShapePath(cairo_t* cr, const clips::Shape& shape, const PathData* pathData);
void appendPathData(cairo_t* cr, const PathData& data);

// Translate, rotate (degrees, clockwise), scale. False when the placement
// collapses the element (a zero scale) or is not finite: such an element is
// neither drawn nor hit, and must not reach Cairo, which would stop drawing.
bool placementMatrix(const clips::Placement2D& placement, cairo_matrix_t& out);

// Text fields keep their text this far from the box's edges.
inline constexpr double textFieldGutter = 2;

// A slider is a track across the middle of its box, the part below the
// value filled, and a round thumb that travels between the box's ends
// without leaving it.
class SliderGeometry {
public:
    explicit SliderGeometry(const clips::SliderSpec& spec);

    double width() const { return width_; }
    double height() const { return height_; }
    double thumbRadius() const { return radius_; }
    double trackThickness() const { return track_; }
    double centreY() const { return height_ / 2; }
    double thumbX(double value) const;
    // The value under x (the slider's own space), clamped to the range.
    double valueAt(double x) const;
    bool onThumb(Point local, double value) const;

private:
    double width_, height_, minimum_, maximum_, radius_, track_;
};

}  // namespace render
