#include "tools/coursec/audio/Resample.h"

#include <samplerate.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace coursec {

std::vector<float> resample(std::span<const float> samples, double fromRate, double toRate, std::string_view what) {
    if (!(fromRate > 0) || !(toRate > 0))
        throw std::runtime_error(std::string(what) + ": cannot resample from " + std::to_string(fromRate) + " Hz to " +
                                 std::to_string(toRate) + " Hz");
    if (fromRate == toRate || samples.empty()) return {samples.begin(), samples.end()};
    const double ratio = toRate / fromRate;
    if (!src_is_valid_ratio(ratio))
        throw std::runtime_error(std::string(what) + ": sample rate " + std::to_string(fromRate) +
                                 " Hz is too far from " + std::to_string(toRate) + " Hz");

    std::vector<float> out(static_cast<std::size_t>(std::ceil(samples.size() * ratio)) + 16);
    SRC_DATA data{};
    data.data_in = samples.data();
    data.input_frames = static_cast<long>(samples.size());
    data.data_out = out.data();
    data.output_frames = static_cast<long>(out.size());
    data.src_ratio = ratio;
    data.end_of_input = 1;
    // The medium converter keeps 121 dB of signal to noise over 90 % of the
    // band, far beyond what the speech encoding keeps, in a third of the best
    // converter's time (which was half the time of synthesising a sentence).
    if (int error = src_simple(&data, SRC_SINC_MEDIUM_QUALITY, 1); error != 0)
        throw std::runtime_error(std::string(what) + ": resampling failed: " + src_strerror(error));
    out.resize(static_cast<std::size_t>(data.output_frames_gen));
    return out;
}

}  // namespace coursec
