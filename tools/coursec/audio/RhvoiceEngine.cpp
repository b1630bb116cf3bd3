#include "tools/coursec/audio/RhvoiceEngine.h"

#include <RHVoice.h>

#include <pthread.h>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace coursec {

namespace {

// What one message collects from the engine's callbacks.
struct Collected {
    RawSpeech speech;
};

int setSampleRate(int sampleRate, void* user) {
    auto* into = static_cast<Collected*>(user);
    // A message's speech comes at one rate; a change part-way would need
    // resampling of what came before, which the voices never ask for.
    if (!into->speech.samples.empty() && into->speech.sampleRate != sampleRate) return 0;
    into->speech.sampleRate = sampleRate;
    return 1;
}

int playSpeech(const short* samples, unsigned int count, void* user) {
    auto& out = static_cast<Collected*>(user)->speech.samples;
    out.reserve(out.size() + count);
    for (unsigned int i = 0; i < count; ++i) out.push_back(samples[i] / 32768.0f);
    return 1;
}

class Rhvoice final : public SpeechEngine {
public:
    Rhvoice() {
        pthread_atfork(lockForFork, unlockAfterFork, unlockAfterFork);
        RHVoice_init_params params{};
        params.data_path = COURSEC_RHVOICE_DATA_DIR;
        // The data folder holds no configuration file, so none is read.
        params.config_path = COURSEC_RHVOICE_DATA_DIR;
        params.callbacks.set_sample_rate = setSampleRate;
        params.callbacks.play_speech = playSpeech;
        // Loaded before the workers fork, the voices are shared by all of them.
        params.options = RHVoice_preload_voices;
        engine_ = RHVoice_new_tts_engine(&params);
        if (!engine_)
            throw std::runtime_error("RHVoice could not start with its data in " COURSEC_RHVOICE_DATA_DIR
                                     " (are rhvoice and rhvoice-english installed?)");
    }
    Rhvoice(const Rhvoice&) = delete;
    Rhvoice& operator=(const Rhvoice&) = delete;
    ~Rhvoice() override { RHVoice_delete_tts_engine(engine_); }

    std::string identity() const override { return std::string("RHVoice ") + RHVoice_get_version(); }

    RawSpeech speak(const std::string& text, std::string_view voice, double rate) override {
        const std::string profile(voice);
        RHVoice_synth_params params{};
        params.voice_profile = profile.c_str();
        params.relative_rate = rate;
        params.relative_pitch = 1;
        params.relative_volume = 1;
        params.punctuation_mode = RHVoice_punctuation_default;
        params.capitals_mode = RHVoice_capitals_default;
        // Slow takes go below the rate a screen reader would allow.
        params.flags = RHVoice_synth_flag_dont_clip_rate;

        std::lock_guard lock(mutex_);
        Collected collected;
        RHVoice_message message = RHVoice_new_message(engine_, text.c_str(), static_cast<unsigned int>(text.size()),
                                                      RHVoice_message_text, &params, &collected);
        if (!message)
            throw std::runtime_error("RHVoice could not take the sentence '" + text + "' in voice " + profile);
        const int spoken = RHVoice_speak(message);
        RHVoice_delete_message(message);
        if (!spoken || collected.speech.samples.empty() || collected.speech.sampleRate <= 0)
            throw std::runtime_error("RHVoice could not synthesise '" + text + "' in voice " + profile);
        return std::move(collected.speech);
    }

    static void lockForFork();
    static void unlockAfterFork();

private:
    RHVoice_tts_engine engine_ = nullptr;
    std::mutex mutex_;
};

Rhvoice& instance() {
    static Rhvoice engine;
    return engine;
}

void Rhvoice::lockForFork() { instance().mutex_.lock(); }
void Rhvoice::unlockAfterFork() { instance().mutex_.unlock(); }

}  // namespace

SpeechEngine& rhvoiceEngine() { return instance(); }

}  // namespace coursec
