#pragma once

#include "tools/coursec/audio/SpeakerVoice.h"

#include <string>
#include <vector>

namespace coursec {

// flite's speech for one sentence, before resampling and levelling.
struct RawSpeech {
  std::vector<float> samples;
  double sampleRate = 0;
};

// flite's voices are process-wide objects whose features are changed for each
// speaker and its excitation noise draws on the C library's rand(), so calls
// are serialised here; parallel work uses processes (see WorkerProcesses.h).
RawSpeech fliteSpeak(const std::string& text, const SpeakerVoice& speaker);

// Registers every voice now, so that forked workers inherit them ready to use.
void prepareFlite();

}  // namespace coursec
