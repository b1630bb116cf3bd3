#pragma once
// What each main-screen control does when used. Each function adds its
// controls to a wiring at install, checking their paths; the root's frame
// actions run the wirings on the frame from which each control is present.

#include "content/Installer.h"
#include "platform/clips/Stage.h"
#include "platform/services/Services.h"
#include "shell/Shell.h"

namespace shell {

void wireStartControls(content::Wirings& wiring, services::Services& services, const Settings& settings);
void wireQuizDoor(content::Wirings& wiring);
void wireTextToggle(content::Wirings& wiring);
void wireVocabularyDoor(content::Wirings& wiring);
void wireRecorderDoor(content::Wirings& wiring, services::Microphone& microphone);
void wireTimerSteps(content::Wirings& wiring);
void wireWebsite(content::Wirings& wiring, services::Device& device, const Settings& settings);

// Resumes the speech of the page shown (see MainControls.cpp).
void resumeSpeech(clips::Stage& stage);

}  // namespace shell
