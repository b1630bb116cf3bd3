#pragma once
// The course's own sentences as takes: sentence N cut from its sound track
// in the built package, from its label to its cue stop, with its text.

#include <memory>
#include <string>
#include <vector>

#include "platform/clips/Library.h"

namespace recognitiontest {

struct SentenceTake {
    int page = 0;
    std::string text;
    std::vector<float> samples;  // mono 44.1 kHz
};

// Throws std::runtime_error when the package lacks the sentence.
SentenceTake sentenceTake(const clips::Library& package, int page);

// White noise, the same for every run, at `snrDb` below the take's level.
std::vector<float> withNoise(const std::vector<float>& take, double snrDb);

}  // namespace recognitiontest
