#pragma once
// What each main-screen control does when used. The root's frame actions
// wire these on the frame from which each control is present.

#include "platform/clips/Stage.h"
#include "platform/services/Services.h"
#include "shell/Shell.h"

namespace shell {

void wireStartControls(clips::Stage& stage, services::Services& services, const Settings& settings);
void wireQuizDoor(clips::Stage& stage);
void wireTextToggle(clips::Stage& stage);
void wireVocabularyDoor(clips::Stage& stage);
void wireRecorderDoor(clips::Stage& stage, services::Microphone& microphone);
void wireTimerSteps(clips::Stage& stage);
void wireWebsite(clips::Stage& stage, services::Device& device, const Settings& settings);

// Resumes the speech of the page shown (see MainControls.cpp).
void resumeSpeech(clips::Stage& stage);

}  // namespace shell
