#include "shell/DisplaySettings.h"

#include <array>
#include <memory>

#include "content/Layouts.h"
#include "content/Names.h"
#include "content/SharedActions.h"

namespace shell {

namespace N = content::names;
namespace L = content::layout;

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
    // The swatch used is marked as chosen and the colour row names it.
    static constexpr std::array<std::string_view, 3> order = {N::orangeSwatch, N::blueSwatch, N::whiteSwatch};
    const std::array<clips::ColorTransform, 3> transforms = {orangeTransform(), blueTransform(), whiteTransform()};
    for (std::size_t i = 0; i < order.size(); ++i)
        content::wireClick(stage, std::string(order[i]), [s, i, t = transforms[i]] {
            s->at(N::sentenceStrip).setColorTransform(t);
            for (std::size_t j = 0; j < order.size(); ++j)
                s->at(order[j]).gotoAndStop(i == j ? L::swatch::chosen : L::swatch::rest);
            s->at(N::colourState).gotoAndStop(L::colourState::own + 1 + int(i));
        });
}

// Only the orange swatch's visibility is read; the three go together.
void wireSwatchToggle(clips::Stage& stage) {
    clips::Stage* s = &stage;
    content::wireClick(stage, std::string(N::swatchToggle), [s] {
        const bool show = !s->at(N::orangeSwatch).visible();
        for (auto p : {N::orangeSwatch, N::whiteSwatch, N::blueSwatch}) show ? s->at(p).show() : s->at(p).hide();
    });
}

// The music alone goes silent and comes back, beside the volume that owns
// the master setting. Off, the music clips are gone, so the focus handlers
// that stop and play them find nothing; on, they come in afresh and play.
void wireMusicSwitch(clips::Stage& stage) {
    namespace M = L::music;
    clips::Stage* s = &stage;
    content::wireClick(stage, std::string(N::musicSwitch), [s] {
        const int next = s->at(N::music).frame() == M::on ? M::off : M::on;
        s->at(N::music).gotoAndStop(next);
        s->at(N::musicSwitch).gotoAndStop(next);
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
        wireMusicSwitch(*s);
    });
}

}  // namespace shell
