#include "platform/render/StageView.h"

namespace render {

StageView::StageView(clips::Stage& stage, std::filesystem::path imageFolder)
    : stage_(stage),
      viewport_(stage.library().width, stage.library().height),
      cache_(std::move(imageFolder)),
      hits_(stage, cache_),
      editor_(stage),
      pointer_(stage, hits_, &editor_),
      renderer_(stage, cache_) {}

void StageView::pointerMove(double x, double y) { pointer_.move(viewport_.toDesign({x, y})); }
void StageView::pointerPress(double x, double y) { pointer_.press(viewport_.toDesign({x, y})); }
void StageView::pointerRelease(double x, double y) { pointer_.release(viewport_.toDesign({x, y})); }

void StageView::tap(double x, double y) {
    pointer_.press({x, y});
    pointer_.release({x, y});
}

Interaction StageView::interaction() const {
    Interaction now;
    pointer_.describe(now);
    editor_.describe(now);
    return now;
}

bool StageView::needsRedraw() const {
    return renderer_.needsRedraw(viewport_.windowWidth(), viewport_.windowHeight(), interaction());
}

void StageView::draw(cairo_t* cr) { renderer_.draw(cr, viewport_.windowWidth(), viewport_.windowHeight(), interaction()); }

void StageView::screenshot(const std::filesystem::path& file) { renderer_.writePng(file, interaction()); }

}  // namespace render
