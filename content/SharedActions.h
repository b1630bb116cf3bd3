#pragma once
// The few actions that several parts of the course share. They reach clips
// by instance name from the root, as every frame action does.

#include <string>

#include "platform/clips/Stage.h"

namespace content {

// The countdown goes to its rest frame and stops: a pending auto-advance is
// abandoned and will not move the sentence strip.
void cancelCountdown(clips::Stage& stage);

// Every sound track stops where it stands (its speech falls silent
// mid-sentence); then the countdown is cancelled. The fourth track is
// stopped too, so that sentences 260–282 can be paused like all others.
void silenceConversation(clips::Stage& stage);

// Whether a section or panel (grammar, quiz, recorder, about, vocabulary)
// is open or on its way, covering the main screen.
bool sectionOpen(clips::Stage& stage);

// Every sound track goes back to its silent rest frame; then the countdown
// is cancelled.
void silenceConversationRewinding(clips::Stage& stage);

// The play control's look follows the tracks: speaking while any track
// plays, resting otherwise. Every action that starts or stops a track ends
// with it.
void showSpeech(clips::Stage& stage);

// A hover control's look is its own animation: entering plays its swell,
// leaving plays it back to rest, turning round half way where the pointer
// changes its mind. Also marks it as a button (pointing-hand cursor).
// Installers reach it through a checked control (Installer.h).
void wireHoverControl(clips::Stage& stage, const std::string& path);

}  // namespace content
