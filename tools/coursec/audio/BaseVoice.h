#pragma once

#include "tools/coursec/audio/SpeechEngine.h"

#include <span>
#include <string_view>

namespace coursec {

// One voice the course may speak in, and the engine that has it.
struct BaseVoice {
    std::string_view name;
    bool female;
    SpeechEngine& (*engine)();
};

// Every voice that can be named, in the order they are listed to a user.
std::span<const BaseVoice> baseVoices();

// Null when the name is not one of the base voices.
const BaseVoice* findBaseVoice(std::string_view name);

// Loads every engine now, so that forked workers inherit them ready to use.
void prepareSpeechEngines();

}  // namespace coursec
