/*
 * Turns window pixels into design coordinates through one fit and target, and hands the stage's
 * input, drawing and redraw questions to the parts that do the work. Pointer and editor state is
 * gathered into an Interaction, which the redraw test, drawing and screenshots share. Ticking the
 * stage comes first, then afterTick().
 */
#include "platform/render/StageView.h"

#include <cmath>

namespace render {

namespace {

// Zero, negative and NaN sizes all fail the comparison and give the fallback: a library width of 0
// becomes 1280.
double orDefault(double size, double fallback) { return size > 0 ? size : fallback; }

}  // namespace

// Until the first resize() the target is the design size in whole pixels: a width of 1000.4 gives
// a fit of 1000.4 and a target of 1000. Members initialise in the header's order, so cache_ and
// editor_ must stay declared above those that take them.
StageView::StageView(clips::Stage& stage, std::filesystem::path imageFolder)
    : fit_(orDefault(stage.library().width, 1280), orDefault(stage.library().height, 800)),
      target_{std::round(orDefault(stage.library().width, 1280)), std::round(orDefault(stage.library().height, 800)),
              1},
      cache_(std::move(imageFolder)),
      hits_(stage, cache_),
      editor_(stage),
      pointer_(stage, hits_, &editor_),
      renderer_(stage, cache_) {}

void StageView::resize(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return;
    target_.width = windowWidth;
    target_.height = windowHeight;
}

void StageView::pointerMove(double x, double y) { pointer_.move(fit_.toDesign(target_, {x, y})); }
void StageView::pointerPress(double x, double y) { pointer_.press(fit_.toDesign(target_, {x, y})); }
void StageView::pointerRelease(double x, double y) { pointer_.release(fit_.toDesign(target_, {x, y})); }

void StageView::tap(double x, double y) {
    pointer_.press({x, y});
    pointer_.release({x, y});
}

// The window draws only when something changed, so a screen left as it is
// draws nothing at all: time, not frames, must age what it keeps.
void StageView::afterTick() {
    pointer_.refresh();
    // With 30 ticks per standing frame, standing() runs at ticks 30, 60, 90 and so on, until a new
    // frame restarts the count.
    if (renderer_.framesDrawn() != framesSeen_) {
        framesSeen_ = renderer_.framesDrawn();
        ticksWithoutFrame_ = 0;
    } else if (++ticksWithoutFrame_ % ticksPerStandingFrame == 0) {
        renderer_.standing();
    }
}

Interaction StageView::interaction() const {
    Interaction now;
    pointer_.describe(now);
    editor_.describe(now);
    return now;
}

bool StageView::needsRedraw() const {
    const FitRect r = fit_.rect(target_);
    // Rounded just as in draw(), so both ask the renderer about the same size.
    return renderer_.needsRedraw(int(std::lround(r.width)), int(std::lround(r.height)), interaction());
}

void StageView::draw(cairo_t* cr) {
    const FitRect r = fit_.rect(target_);
    cairo_save(cr);
    cairo_translate(cr, std::round(r.x), std::round(r.y));
    renderer_.draw(cr, int(std::lround(r.width)), int(std::lround(r.height)), interaction());
    cairo_restore(cr);
}

void StageView::screenshot(const std::filesystem::path& file) { renderer_.writePng(file, interaction()); }

}  // namespace render
