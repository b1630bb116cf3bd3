#include "tools/coursec/audio/FliteEngine.h"

#include "tools/coursec/audio/BaseVoice.h"

extern "C" {
#include <flite/flite.h>
cst_voice* register_cmu_us_slt(const char* voxdir);
cst_voice* register_cmu_us_rms(const char* voxdir);
cst_voice* register_cmu_us_awb(const char* voxdir);
cst_voice* register_cmu_us_kal16(const char* voxdir);
}

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <stdexcept>

namespace coursec {

namespace {

constexpr const char* kPitchFeature = "int_f0_target_mean";
constexpr const char* kPitchStdDevFeature = "int_f0_target_stddev";
constexpr const char* kStretchFeature = "duration_stretch";

// A feature's value as the voice came, so that a speaker who keeps the
// voice's own pitch gets it back after another speaker changed it.
std::optional<float> featureValue(cst_voice* voice, const char* name) {
  if (!feat_present(voice->features, name)) return std::nullopt;
  return feat_float(voice->features, name);
}

void setFeature(cst_voice* voice, const char* name, double wanted, std::optional<float> own) {
  if (wanted != 0)
    feat_set_float(voice->features, name, static_cast<float>(wanted));
  else if (own)
    feat_set_float(voice->features, name, *own);
  else
    feat_remove(voice->features, name);
}

struct LoadedVoice {
  cst_voice* voice = nullptr;
  std::optional<float> ownPitch;
  std::optional<float> ownPitchStdDev;
};

class Engine {
 public:
  Engine() {
    // A fork while another thread is inside flite would leave the child
    // with a lock nobody can release.
    pthread_atfork(lockForFork, unlockAfterFork, unlockAfterFork);
    flite_init();
    add("slt", register_cmu_us_slt(nullptr));
    add("rms", register_cmu_us_rms(nullptr));
    add("awb", register_cmu_us_awb(nullptr));
    add("kal16", register_cmu_us_kal16(nullptr));
  }

  RawSpeech speak(const std::string& text, const SpeakerVoice& speaker) {
    const BaseVoice* base = findBaseVoice(speaker.voice);
    auto found = voices_.find(speaker.voice);
    if (!base || found == voices_.end()) throw std::runtime_error("unknown voice '" + speaker.voice + "'");
    const LoadedVoice& loaded = found->second;

    // Voices that ignore the pitch target are rendered slower and then
    // declared faster, which raises the pitch and restores the duration.
    double shift = 1.0;
    if (!base->followsPitchTarget && speaker.pitch != 0) shift = speaker.pitch / base->ownPitch;

    std::lock_guard lock(mutex_);
    setFeature(loaded.voice, kPitchFeature, base->followsPitchTarget ? speaker.pitch : 0, loaded.ownPitch);
    setFeature(loaded.voice, kPitchStdDevFeature, speaker.pitchStdDev, loaded.ownPitchStdDev);
    feat_set_float(loaded.voice->features, kStretchFeature, static_cast<float>(speaker.stretch * shift));
    // The same sentence must give the same samples whatever was said before
    // it, or a rebuild would change sounds nobody touched.
    std::srand(1);
    std::unique_ptr<cst_wave, void (*)(cst_wave*)> wave(flite_text_to_wave(text.c_str(), loaded.voice),
                                                         delete_wave);
    if (!wave || wave->num_samples < 0 || wave->sample_rate <= 0)
      throw std::runtime_error("flite could not synthesise '" + text + "'");
    return toRaw(*wave, shift);
  }

 private:
  void add(const char* name, cst_voice* voice) {
    if (!voice) throw std::runtime_error(std::string("flite could not load voice ") + name);
    voices_[name] = LoadedVoice{voice, featureValue(voice, kPitchFeature),
                                featureValue(voice, kPitchStdDevFeature)};
  }

  static RawSpeech toRaw(const cst_wave& wave, double shift) {
    RawSpeech raw;
    raw.sampleRate = wave.sample_rate * shift;
    const int channels = wave.num_channels > 0 ? wave.num_channels : 1;
    raw.samples.resize(static_cast<std::size_t>(wave.num_samples));
    for (int i = 0; i < wave.num_samples; ++i)
      raw.samples[static_cast<std::size_t>(i)] = wave.samples[i * channels] / 32768.0f;
    return raw;
  }

  static void lockForFork();
  static void unlockAfterFork();

  std::map<std::string, LoadedVoice, std::less<>> voices_;
  std::mutex mutex_;
};

Engine& engine() {
  static Engine instance;
  return instance;
}

void Engine::lockForFork() { engine().mutex_.lock(); }
void Engine::unlockAfterFork() { engine().mutex_.unlock(); }

}  // namespace

RawSpeech fliteSpeak(const std::string& text, const SpeakerVoice& speaker) { return engine().speak(text, speaker); }

void prepareFlite() { engine(); }

}  // namespace coursec
