#include "tools/coursec/audio/MusicSynth.h"

#include "tools/coursec/audio/AudioFormat.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace coursec {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Partials this close to the Nyquist frequency would alias into the audible
// range as inharmonic whistles.
constexpr double kHighestPartial = 0.45 * kSampleRate;

double frequencyOf(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12); }

// Level of the envelope `t` seconds into a note held for `held` seconds.
double envelopeAt(const Envelope& e, double t, double held) {
    const auto sounding = [&](double at) {
        if (at < e.attack) return at / e.attack;
        // Decay is the time to come within 2% of the sustain level.
        return e.sustain + (1 - e.sustain) * std::exp(-4 * (at - e.attack) / e.decay);
    };
    if (t < held) return sounding(t);
    // The release falls exponentially but is pulled to exactly zero at its
    // end, so a note never stops while still audible.
    const double x = (t - held) / e.release;
    return x >= 1 ? 0 : sounding(held) * std::exp(-4 * x) * (1 - x);
}

double fmToneAt(const Instrument& instrument, double frequency, double t) {
    const double depth =
        instrument.indexDecay > 0 ? instrument.modIndex * std::exp(-t / instrument.indexDecay) : instrument.modIndex;
    return std::sin(kTwoPi * frequency * t + depth * std::sin(kTwoPi * frequency * instrument.modRatio * t));
}

// A partial as a rotating, shrinking phasor: one complex multiplication a
// sample instead of a sine and an exponential, which makes long piano
// loops render several times faster. Doubles keep the drift far below
// audibility over any note length.
struct Phasor {
    double re = 0, im = 0;  // im is the partial's current value
    double stepRe = 1, stepIm = 0;

    Phasor(double frequency, double amplitude, double decayPerSecond) {
        const double shrink = std::exp(-decayPerSecond / kSampleRate);
        const double angle = kTwoPi * frequency / kSampleRate;
        re = amplitude;
        stepRe = shrink * std::cos(angle);
        stepIm = shrink * std::sin(angle);
    }

    double next() {
        const double value = im;
        const double newRe = re * stepRe - im * stepIm;
        im = re * stepIm + im * stepRe;
        re = newRe;
        return value;
    }
};

std::vector<Phasor> additivePhasors(const Instrument& instrument, const std::vector<double>& frequencies) {
    std::vector<Phasor> phasors;
    for (double frequency : frequencies)
        for (const Partial& partial : instrument.partials) {
            const double f = frequency * partial.ratio;
            if (f >= kHighestPartial) continue;
            phasors.emplace_back(f, partial.amplitude, instrument.damping * (partial.ratio - 1));
        }
    return phasors;
}

void addNote(std::vector<double>& loop, const Score& score, const Note& note) {
    const Instrument& instrument = score.instruments.at(note.instrument);
    const double secondsPerBeat = 60.0 / score.tempo;
    const double held = note.length * secondsPerBeat;
    const auto first = static_cast<std::size_t>(std::llround(note.start * secondsPerBeat * kSampleRate));
    const auto count = static_cast<std::size_t>(std::ceil((held + instrument.envelope.release) * kSampleRate));
    std::vector<double> frequencies{frequencyOf(note.pitch)};
    if (instrument.detuneCents > 0)
        frequencies.push_back(frequencies[0] * std::pow(2.0, instrument.detuneCents / 1200));
    const double level = note.velocity * instrument.gain / static_cast<double>(frequencies.size());
    std::vector<Phasor> phasors;
    if (instrument.kind == InstrumentKind::Additive) phasors = additivePhasors(instrument, frequencies);

    for (std::size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        double value = 0;
        if (instrument.kind == InstrumentKind::Additive) {
            for (Phasor& phasor : phasors) value += phasor.next();
        } else {
            for (double frequency : frequencies) value += fmToneAt(instrument, frequency, t);
        }
        loop[(first + n) % loop.size()] += level * envelopeAt(instrument.envelope, t, held) * value;
    }
}

}  // namespace

std::vector<float> renderScore(const Score& score) {
    const auto length = static_cast<std::size_t>(std::llround(loopSeconds(score) * kSampleRate));
    if (length == 0 || score.notes.empty()) throw std::runtime_error("the loop has no length or no notes");
    std::vector<double> loop(length, 0.0);
    for (const Note& note : score.notes) addNote(loop, score, note);

    double peak = 0;
    for (double s : loop) peak = std::max(peak, std::abs(s));
    if (peak == 0) throw std::runtime_error("the loop renders silence (every note has velocity or gain 0)");
    const double gain = std::pow(10.0, score.peakDbfs / 20) / peak;
    std::vector<float> samples(length);
    std::transform(loop.begin(), loop.end(), samples.begin(), [&](double s) { return static_cast<float>(s * gain); });
    return samples;
}

std::vector<float> renderMusic(const std::filesystem::path& scoreJson) {
    const Score score = loadScore(scoreJson);
    try {
        return renderScore(score);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("score " + scoreJson.string() + ": " + error.what());
    }
}

}  // namespace coursec
