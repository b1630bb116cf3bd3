#pragma once
// The application shell: start-up and screen set-up, focus and keys, the
// main screen's controls and section doors, the about panel, and the
// display and sound settings.

#include <string>

#include "platform/clips/Stage.h"
#include "platform/services/Services.h"

namespace shell {

struct Settings {
    std::string websiteUrl;   // the maker's web site
    std::string facebookUrl;  // the maker's page on Facebook
};

// Binds the shell's frame actions; the handlers they wire live for the run.
void install(clips::Stage& stage, services::Services& services, const Settings& settings);

}  // namespace shell
