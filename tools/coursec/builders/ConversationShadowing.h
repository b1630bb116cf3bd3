#pragma once
// Shadowing beside the sentence strip: the clips that speak each sentence's
// model (normal and slow) on their own, away from the sound tracks and their
// cue stops, the controls and message line, the comparison card, and the
// model contours the card draws.

#include <span>
#include <string>
#include <vector>

#include "tools/coursec/BuildContext.h"
#include "tools/coursec/builders/ConversationSpeech.h"
#include "tools/coursec/builders/ConversationTracks.h"

namespace coursec::conversation {

// A sound track as laid: its sound and where each sentence lies on it.
struct LaidTrack {
    std::string sound;
    int lastFrame = 0;
    std::vector<TrackStretch> stretches;
};

// Makes "shadow" and "comparison", and the model contours of every
// sentence's normal and slow take. The slow takes must be package sounds
// already.
void buildShadowing(BuildContext& ctx, const ConversationSpeech& speech, std::span<const LaidTrack> tracks);

// The controls, the message line and the comparison card ("shadow" gets its
// voice clips from buildShadowing).
void buildShadowingLook(LibraryBuilder& library, SymbolBuilder& shadow);

}  // namespace coursec::conversation
