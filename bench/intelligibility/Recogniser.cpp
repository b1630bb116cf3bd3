#include "Recogniser.h"

#include <err.h>
#include <pocketsphinx.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <samplerate.h>

namespace intelligibility {

namespace {

constexpr double kModelRate = 16000;
// Silence either side, as a listener would hear the sentence on its own.
constexpr std::size_t kLeadIn = 4000;

// The best converter: the listener must not add its own artefacts to the
// speech it judges, and time is no object here.
std::vector<float> toModelRate(std::span<const float> samples) {
    std::vector<float> out(std::size_t(double(samples.size()) * kModelRate / 44100) + 16);
    SRC_DATA data{};
    data.data_in = samples.data();
    data.input_frames = long(samples.size());
    data.data_out = out.data();
    data.output_frames = long(out.size());
    data.src_ratio = kModelRate / 44100;
    data.end_of_input = 1;
    if (int error = src_simple(&data, SRC_SINC_BEST_QUALITY, 1); error != 0)
        throw std::runtime_error(std::string("resampling for the recogniser failed: ") + src_strerror(error));
    out.resize(std::size_t(data.output_frames_gen));
    return out;
}

}  // namespace

Recogniser::Recogniser() {
    // Logging is one process-wide file, which each decoder given a log file
    // would close and reopen under the others' feet; none is wanted here.
    err_set_logfp(nullptr);
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE,                             //
                                   "-hmm", POCKETSPHINX_MODEL_DIR "/en-us/en-us",        //
                                   "-lm", POCKETSPHINX_MODEL_DIR "/en-us/en-us.lm.bin",  //
                                   "-dict", POCKETSPHINX_MODEL_DIR "/en-us/cmudict-en-us.dict", nullptr);
    if (config) decoder_ = ps_init(config);
    cmd_ln_free_r(config);
    if (!decoder_)
        throw std::runtime_error("pocketsphinx cannot load its US English model from " POCKETSPHINX_MODEL_DIR
                                 " (is pocketsphinx-en-us installed?)");
}

Recogniser::~Recogniser() { ps_free(decoder_); }

std::string Recogniser::hear(std::span<const float> samples) {
    const std::vector<float> slow = toModelRate(samples);
    std::vector<int16> pcm(slow.size() + 2 * kLeadIn, 0);
    for (std::size_t i = 0; i < slow.size(); ++i)
        pcm[kLeadIn + i] = static_cast<int16>(std::clamp(slow[i], -1.0f, 1.0f) * 32767.0f);
    ps_start_utt(decoder_);
    ps_process_raw(decoder_, pcm.data(), pcm.size(), FALSE, TRUE);
    ps_end_utt(decoder_);
    int32 score = 0;
    const char* heard = ps_get_hyp(decoder_, &score);
    return heard ? heard : "";
}

}  // namespace intelligibility
