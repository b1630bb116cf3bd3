#include "app/Offscreen.h"

#include "platform/render/StageView.h"

namespace app {

namespace {

// The same renderer as on a screen, drawing at the design size.
class RenderedOffscreen : public Offscreen {
public:
    explicit RenderedOffscreen(clips::Stage& stage) : view_(stage) {
        view_.resize(int(stage.library().width), int(stage.library().height));
    }
    void tap(double x, double y) override { view_.tap(x, y); }
    void screenshot(const std::string& file) override { view_.screenshot(file); }

private:
    render::StageView view_;
};

}  // namespace

ScriptDriver::OffscreenFactory offscreenFactory() {
    return [](clips::Stage& stage) -> std::unique_ptr<Offscreen> { return std::make_unique<RenderedOffscreen>(stage); };
}

}  // namespace app
