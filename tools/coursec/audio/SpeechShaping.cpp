#include "tools/coursec/audio/SpeechShaping.h"

#include "tools/coursec/audio/AudioFormat.h"
#include "tools/coursec/audio/Levels.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>
#include <string>

namespace coursec {

namespace {

constexpr std::size_t kTrimWindow = kSampleRate / 200;  // 5 ms
constexpr double kTrimBelowLoudestDb = 45;
// Synthesised punctuation alone gives breath noise around -47 dBFS; real
// speech, even a quiet recording, peaks far above this.
constexpr double kQuietestUsableDbfs = -40;
constexpr std::size_t kFadeSamples = kSampleRate * 3 / 1000;
constexpr std::ptrdiff_t kLimiterReach = kSampleRate * 5 / 1000;

double dbToGain(double db) { return std::pow(10.0, db / 20); }

struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The part from the first to the last window that is within the trim range
// of the loudest window; quiet breaths and resampler ringing fall outside.
Span soundingPart(std::span<const float> samples) {
    std::vector<double> energies;
    for (std::size_t start = 0; start < samples.size(); start += kTrimWindow) {
        const std::size_t end = std::min(samples.size(), start + kTrimWindow);
        double sum = 0;
        for (std::size_t i = start; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        energies.push_back(sum / static_cast<double>(end - start));
    }
    const double loudest = *std::max_element(energies.begin(), energies.end());
    const double gate = loudest * std::pow(10.0, -kTrimBelowLoudestDb / 10);
    Span part;
    auto first = std::find_if(energies.begin(), energies.end(), [&](double e) { return e >= gate; });
    auto last = std::find_if(energies.rbegin(), energies.rend(), [&](double e) { return e >= gate; });
    part.begin = static_cast<std::size_t>(first - energies.begin()) * kTrimWindow;
    part.end = std::min(samples.size(), static_cast<std::size_t>(energies.rend() - last) * kTrimWindow);
    return part;
}

void fadeEnds(std::vector<float>& samples) {
    const std::size_t fade = std::min(kFadeSamples, samples.size() / 2);
    for (std::size_t i = 0; i < fade; ++i) {
        const float gain = static_cast<float>(i) / static_cast<float>(fade);
        samples[i] *= gain;
        samples[samples.size() - 1 - i] *= gain;
    }
}

// Lowers the gain around each peak above the ceiling. The gain is the moving
// average of a moving minimum of the gain each sample needs, both reaching
// the same distance, so it never exceeds what any sample needs yet changes
// smoothly over 10 ms instead of clipping.
void limit(std::vector<float>& samples, float ceiling) {
    const auto count = static_cast<std::ptrdiff_t>(samples.size());
    std::vector<float> needed(samples.size());
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        const float magnitude = std::abs(samples[static_cast<std::size_t>(i)]);
        needed[static_cast<std::size_t>(i)] = magnitude > ceiling ? ceiling / magnitude : 1.0f;
    }
    std::vector<float> lowest(samples.size());
    std::deque<std::ptrdiff_t> window;  // indices with increasing needed gain
    for (std::ptrdiff_t i = 0; i < count + kLimiterReach; ++i) {
        if (i < count) {
            while (!window.empty() &&
                   needed[static_cast<std::size_t>(window.back())] >= needed[static_cast<std::size_t>(i)])
                window.pop_back();
            window.push_back(i);
        }
        const std::ptrdiff_t centre = i - kLimiterReach;
        if (centre < 0) continue;
        while (window.front() < centre - kLimiterReach) window.pop_front();
        lowest[static_cast<std::size_t>(centre)] = needed[static_cast<std::size_t>(window.front())];
    }
    std::vector<double> prefix(samples.size() + 1, 0.0);
    for (std::size_t i = 0; i < samples.size(); ++i) prefix[i + 1] = prefix[i] + lowest[i];
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        const std::ptrdiff_t from = std::max<std::ptrdiff_t>(0, i - kLimiterReach);
        const std::ptrdiff_t to = std::min(count, i + kLimiterReach + 1);
        const double gain = (prefix[static_cast<std::size_t>(to)] - prefix[static_cast<std::size_t>(from)]) /
                            static_cast<double>(to - from);
        samples[static_cast<std::size_t>(i)] *= static_cast<float>(gain);
    }
}

// Limiting takes some loudness from voices with sharp peaks; a second pass
// gives it back (and limits again), so every voice ends up at the target.
void bringToLoudness(std::vector<float>& samples) {
    const auto ceiling = static_cast<float>(dbToGain(kSpeechCeilingDbfs));
    for (int pass = 0; pass < 2; ++pass) {
        const auto gain = static_cast<float>(dbToGain(kSpeechActiveRmsDbfs - activeRmsDbfs(samples)));
        for (float& s : samples) s *= gain;
        limit(samples, ceiling);
    }
}

}  // namespace

std::vector<float> shapeSpeech(std::span<const float> samples, std::string_view what) {
    if (samples.empty() || peakDbfs(samples) < kQuietestUsableDbfs)
        throw std::runtime_error(std::string(what) + ": holds no sound louder than " +
                                 std::to_string(static_cast<int>(kQuietestUsableDbfs)) + " dBFS");
    const Span part = soundingPart(samples);
    std::vector<float> kept(samples.begin() + static_cast<std::ptrdiff_t>(part.begin),
                            samples.begin() + static_cast<std::ptrdiff_t>(part.end));
    fadeEnds(kept);

    bringToLoudness(kept);

    const auto pad = static_cast<std::size_t>(std::lround(kSpeechPadSeconds * kSampleRate));
    std::vector<float> shaped(pad, 0.0f);
    shaped.insert(shaped.end(), kept.begin(), kept.end());
    shaped.resize(shaped.size() + pad, 0.0f);
    return shaped;
}

}  // namespace coursec
