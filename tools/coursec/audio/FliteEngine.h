#pragma once

#include "tools/coursec/audio/SpeechEngine.h"

namespace coursec {

// flite's voices awb and kal16. Its excitation noise draws on the C
// library's rand(), which is reseeded for every sentence so that the same
// sentence always gives the same samples.
SpeechEngine& fliteEngine();

}  // namespace coursec
