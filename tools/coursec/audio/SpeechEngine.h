#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace coursec {

// An engine's speech for one sentence, before resampling and levelling.
struct RawSpeech {
    std::vector<float> samples;
    double sampleRate = 0;
};

// A synthesiser that speaks text in one of its voices. Engines keep
// process-wide state, so each is one object whose calls run one at a time;
// parallel work uses processes (see WorkerProcesses.h).
class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;

    // The engine and its version, as part of every cache key: an upgraded
    // engine speaks differently, so its sentences are made again.
    virtual std::string identity() const = 0;

    // `rate` is the speaking rate relative to the voice's own (0.7 is 30 %
    // slower), reached by the engine's own timing, never by resampling.
    // Throws std::runtime_error when the engine gives no speech.
    virtual RawSpeech speak(const std::string& text, std::string_view voice, double rate) = 0;
};

}  // namespace coursec
