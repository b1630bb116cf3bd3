#include "shell/DisplaySettings.h"

#include <array>
#include <memory>

#include "content/Installer.h"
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

void wireSwatches(content::Wirings& wiring) {
    clips::Stage* s = &wiring.stage();
    // The swatch used is marked as chosen and the colour row names it.
    static constexpr std::array<std::string_view, 3> order = {N::orangeSwatch, N::blueSwatch, N::whiteSwatch};
    const std::array<clips::ColorTransform, 3> transforms = {orangeTransform(), blueTransform(), whiteTransform()};
    static constexpr std::array<std::string_view, 3> colourNames = {"orange text", "blue text", "white text"};
    for (std::size_t i = 0; i < order.size(); ++i)
        wiring.click(order[i], colourNames[i], [s, i, t = transforms[i]] {
            s->at(N::sentenceStrip).setColorTransform(t);
            for (std::size_t j = 0; j < order.size(); ++j)
                s->at(order[j]).gotoAndStop(i == j ? L::swatch::chosen : L::swatch::rest);
            s->at(N::colourState).gotoAndStop(L::colourState::own + 1 + int(i));
        });
}

// Only the orange swatch's visibility is read; the three go together.
void wireSwatchToggle(content::Wirings& wiring) {
    clips::Stage* s = &wiring.stage();
    wiring.click(N::swatchToggle, "show or hide the swatches", [s] {
        const bool show = !s->at(N::orangeSwatch).visible();
        for (auto p : {N::orangeSwatch, N::whiteSwatch, N::blueSwatch}) show ? s->at(p).show() : s->at(p).hide();
    });
}

// The music alone goes silent and comes back, beside the volume that owns
// the master setting. Off, the music clips are gone, so the focus handlers
// that stop and play them find nothing; on, they come in afresh and play.
void wireMusicSwitch(content::Wirings& wiring) {
    namespace M = L::music;
    clips::Stage* s = &wiring.stage();
    wiring.click(N::musicSwitch, "music off or on", [s] {
        const int next = s->at(N::music).frame() == M::on ? M::off : M::on;
        s->at(N::music).gotoAndStop(next);
        s->at(N::musicSwitch).gotoAndStop(next);
    });
}

void installVolume(clips::Stage& stage, services::MasterVolume& volume) {
    const content::Installer in(stage, "shell.volume");
    services::MasterVolume* master = &volume;
    const content::Control slider = in.control(N::volumeSlider, "set the master volume");
    content::Wirings musicSwitch(in);
    wireMusicSwitch(musicSwitch);
    in.onFrame(N::volumeControl, L::volume::wire, "wire the slider and the music switch",
               [slider, master, musicSwitch](clips::ClipHandle) {
                   auto setting = std::make_shared<SoundSetting>();
                   // The slider's value is taken unchanged: no scaling, rounding or clamping.
                   slider.onDrag([setting, master](double value) {
                       setting->volume = value;
                       master->setVolume(setting->volume);
                   });
                   musicSwitch();
               });
}

}  // namespace shell
