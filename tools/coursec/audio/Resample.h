#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace coursec {

// Converts mono samples between rates with libsamplerate's medium sinc
// converter: transparent for speech, and fast enough that resampling is a
// small part of a content build.
// `what` names the sound in the error thrown when conversion fails.
std::vector<float> resample(std::span<const float> samples, double fromRate, double toRate, std::string_view what);

}  // namespace coursec
