#pragma once
// Where the design area lands on the window for each scale mode and
// alignment the course can ask for, and how a pointer position on the window
// maps back into design space. Drawing and pointer input both use this one
// rectangle, so a control is hit exactly where it shows.

#include "platform/render/Point.h"
#include "platform/services/Device.h"

namespace render {

// In drawable pixels; may reach past the target (no-border crops).
struct FitRect {
    double x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const FitRect&, const FitRect&) = default;
};

struct FitTarget {
    double width = 0, height = 0;  // drawable pixels
    double pixelsPerPoint = 1;     // drawable pixels per window unit (high-DPI)
    friend bool operator==(const FitTarget&, const FitTarget&) = default;
};

class ContentFit {
public:
    ContentFit(double designWidth, double designHeight) : designWidth_(designWidth), designHeight_(designHeight) {}

    void setScaleMode(services::ScaleMode mode) { mode_ = mode; }
    void setAlignment(services::Alignment alignment) { alignment_ = alignment; }
    services::ScaleMode scaleMode() const { return mode_; }
    services::Alignment alignment() const { return alignment_; }

    FitRect rect(const FitTarget& target) const;
    // A position in window units (SDL's mouse coordinates) to design space.
    Point toDesign(const FitTarget& target, Point window) const;

private:
    double designWidth_, designHeight_;
    // What the course asks for at start-up; until then the same.
    services::ScaleMode mode_ = services::ScaleMode::ExactFit;
    services::Alignment alignment_ = services::Alignment::TopLeft;
};

}  // namespace render
