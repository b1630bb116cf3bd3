#pragma once
// The colour swatches, the text toggle and the volume slider.

#include "content/Installer.h"
#include "platform/clips/Stage.h"
#include "platform/services/Services.h"

namespace shell {

// The three swatches' transforms of the sentence strip.
clips::ColorTransform orangeTransform();
clips::ColorTransform blueTransform();
clips::ColorTransform whiteTransform();

void wireSwatches(content::Wirings& wiring);
void wireSwatchToggle(content::Wirings& wiring);
// The volume clip's first frame: a sound setting at full volume, which the
// slider's thumb drags install as the master volume; and the music switch
// beside the slider.
void wireMusicSwitch(clips::Stage& stage);
void installVolume(clips::Stage& stage, services::MasterVolume& volume);

}  // namespace shell
