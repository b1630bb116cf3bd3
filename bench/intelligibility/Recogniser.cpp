#include "Recogniser.h"

#include <pocketsphinx.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "tools/coursec/audio/Resample.h"

namespace intelligibility {

namespace {

constexpr double kModelRate = 16000;
// Silence either side, as a listener would hear the sentence on its own.
constexpr std::size_t kLeadIn = 4000;

}  // namespace

Recogniser::Recogniser() {
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE,                                //
                                   "-hmm", POCKETSPHINX_MODEL_DIR "/en-us/en-us",           //
                                   "-lm", POCKETSPHINX_MODEL_DIR "/en-us/en-us.lm.bin",     //
                                   "-dict", POCKETSPHINX_MODEL_DIR "/en-us/cmudict-en-us.dict",  //
                                   "-logfn", "/dev/null", nullptr);
    if (config) decoder_ = ps_init(config);
    cmd_ln_free_r(config);
    if (!decoder_)
        throw std::runtime_error("pocketsphinx cannot load its US English model from " POCKETSPHINX_MODEL_DIR
                                 " (is pocketsphinx-en-us installed?)");
}

Recogniser::~Recogniser() { ps_free(decoder_); }

std::string Recogniser::hear(std::span<const float> samples) {
    const std::vector<float> slow = coursec::resample(samples, 44100, kModelRate, "sentence");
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
