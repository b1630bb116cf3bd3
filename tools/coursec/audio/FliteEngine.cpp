/*
 * Speaks text with two flite voices behind the SpeechEngine interface. A single engine, made on
 * the first call of instance(), loads both voices in its constructor; speak() then sets the tempo,
 * reseeds rand(), synthesises and converts the wave to float samples. One mutex covers synthesis,
 * and the fork handlers take the same mutex, so a child process starts with it free.
 */
#include "tools/coursec/audio/FliteEngine.h"

extern "C" {
#include <flite/flite.h>
#include <flite/flite_version.h>
cst_voice* register_cmu_us_awb(const char* voxdir);
cst_voice* register_cmu_us_kal16(const char* voxdir);
}

#include <pthread.h>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace coursec {

namespace {

constexpr const char* kStretchFeature = "duration_stretch";

class Flite final : public SpeechEngine {
public:
    Flite() {
        // A fork while another thread is inside flite would leave the child
        // with a lock nobody can release.
        pthread_atfork(lockForFork, unlockAfterFork, unlockAfterFork);
        flite_init();
        add("awb", register_cmu_us_awb(nullptr));
        add("kal16", register_cmu_us_kal16(nullptr));
    }

    std::string identity() const override { return "flite " FLITE_PROJECT_VERSION; }

    RawSpeech speak(const std::string& text, std::string_view voiceName, double rate) override {
        // Needs no lock: voices_ is filled in the constructor and not changed afterwards.
        auto found = voices_.find(voiceName);
        if (found == voices_.end()) throw std::runtime_error("flite has no voice '" + std::string(voiceName) + "'");
        cst_voice* voice = found->second;

        std::lock_guard lock(mutex_);
        // Stretch is the inverse of rate: rate 2 gives 0.5, half the duration. The voice object is
        // shared and keeps the feature, so it is set for every sentence, under the lock.
        feat_set_float(voice->features, kStretchFeature, static_cast<float>(1.0 / rate));
        // The same sentence must give the same samples whatever was said before
        // it, or a rebuild would change sounds nobody touched.
        std::srand(1);
        std::unique_ptr<cst_wave, void (*)(cst_wave*)> wave(flite_text_to_wave(text.c_str(), voice), delete_wave);
        if (!wave || wave->num_samples <= 0 || wave->sample_rate <= 0)
            throw std::runtime_error("flite could not synthesise '" + text + "'");
        return toRaw(*wave);
    }

    // Static because pthread_atfork takes plain functions without a context argument; they reach
    // the mutex through instance().
    static void lockForFork();
    static void unlockAfterFork();

private:
    void add(const char* name, cst_voice* voice) {
        if (!voice) throw std::runtime_error(std::string("flite could not load voice ") + name);
        voices_[name] = voice;
    }

    // Keeps the first channel of interleaved 16-bit samples, so a stereo wave is read at 0, 2, 4
    // and so on. Dividing by 32768 maps -32768 to -1.0 and 16384 to 0.5.
    static RawSpeech toRaw(const cst_wave& wave) {
        RawSpeech raw;
        raw.sampleRate = wave.sample_rate;
        const int channels = wave.num_channels > 0 ? wave.num_channels : 1;
        raw.samples.resize(static_cast<std::size_t>(wave.num_samples));
        for (int i = 0; i < wave.num_samples; ++i)
            raw.samples[static_cast<std::size_t>(i)] = wave.samples[i * channels] / 32768.0f;
        return raw;
    }

    // std::less<> lets find() take a string_view without building a string.
    std::map<std::string, cst_voice*, std::less<>> voices_;
    std::mutex mutex_;
};

Flite& instance() {
    static Flite engine;
    return engine;
}

void Flite::lockForFork() { instance().mutex_.lock(); }
void Flite::unlockAfterFork() { instance().mutex_.unlock(); }

}  // namespace

SpeechEngine& fliteEngine() { return instance(); }

}  // namespace coursec
