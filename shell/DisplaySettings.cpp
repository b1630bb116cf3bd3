#include "shell/DisplaySettings.h"

#include <memory>

#include "content/Names.h"
#include "content/SharedActions.h"

namespace shell {

namespace N = content::names;

namespace {

clips::ColorTransform multipliers(double r, double g, double b) {
    clips::ColorTransform t;
    t.redMultiplier = r;
    t.greenMultiplier = g;
    t.blueMultiplier = b;
    return t;
}

// A sound setting whose only value used is its volume factor.
struct SoundSetting {
    double volume = 1;
};

}  // namespace

clips::ColorTransform orangeTransform() { return multipliers(0.996, 0.478, 0.082); }
// Any red at all becomes full red; green and blue stay as authored.
clips::ColorTransform blueTransform() { return multipliers(16711680, 1, 1); }
clips::ColorTransform whiteTransform() { return multipliers(10, 10, 10); }

void wireSwatches(clips::Stage& stage) {
    clips::Stage* s = &stage;
    auto recolour = [s](clips::ColorTransform t) { return [s, t] { s->at(N::sentenceStrip).setColorTransform(t); }; };
    content::wireClick(stage, std::string(N::orangeSwatch), recolour(orangeTransform()));
    content::wireClick(stage, std::string(N::blueSwatch), recolour(blueTransform()));
    content::wireClick(stage, std::string(N::whiteSwatch), recolour(whiteTransform()));
}

// Only the orange swatch's visibility is read; the three go together.
void wireSwatchToggle(clips::Stage& stage) {
    clips::Stage* s = &stage;
    content::wireClick(stage, std::string(N::swatchToggle), [s] {
        const bool show = !s->at(N::orangeSwatch).visible();
        for (auto p : {N::orangeSwatch, N::whiteSwatch, N::blueSwatch}) show ? s->at(p).show() : s->at(p).hide();
    });
}

void installVolume(clips::Stage& stage, services::MasterVolume& volume) {
    clips::Stage* s = &stage;
    services::MasterVolume* master = &volume;
    content::bindAt(stage, N::volumeControl, 1, [s, master](clips::ClipHandle) {
        auto setting = std::make_shared<SoundSetting>();
        // The slider's value is taken unchanged: no scaling, rounding or clamping.
        s->at(N::volumeSlider).onSliderDrag("volume", [setting, master](double value) {
            setting->volume = value;
            master->setVolume(setting->volume);
        });
    });
}

}  // namespace shell
