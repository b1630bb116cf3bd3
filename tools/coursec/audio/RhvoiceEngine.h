#pragma once

#include "tools/coursec/audio/SpeechEngine.h"

namespace coursec {

// RHVoice's English voices, called in-process through its C API. The
// machine's RHVoice configuration is not read, so a setting made there for
// a screen reader cannot change the course's voices.
SpeechEngine& rhvoiceEngine();

}  // namespace coursec
