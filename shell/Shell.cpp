/*
 * Passes the stage to the start-up, about-panel and volume installers; the settings go to start-up
 * alone.
 */
#include "shell/Shell.h"

#include "shell/AboutPanel.h"
#include "shell/DisplaySettings.h"
#include "shell/StartUp.h"

namespace shell {

void install(clips::Stage& stage, services::Services& services, const Settings& settings) {
    installStartUp(stage, services, settings);
    installAboutPanel(stage);
    installVolume(stage, services.masterVolume);
}

}  // namespace shell
