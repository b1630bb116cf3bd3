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

// One copy of a note at `frequency`, before the envelope.
double toneAt(const Instrument& instrument, double frequency, double t) {
  if (instrument.kind == InstrumentKind::Fm) {
    const double depth = instrument.indexDecay > 0 ? instrument.modIndex * std::exp(-t / instrument.indexDecay)
                                                   : instrument.modIndex;
    return std::sin(kTwoPi * frequency * t + depth * std::sin(kTwoPi * frequency * instrument.modRatio * t));
  }
  double sum = 0;
  for (const Partial& partial : instrument.partials) {
    const double f = frequency * partial.ratio;
    if (f >= kHighestPartial) continue;
    const double fade = instrument.damping > 0 ? std::exp(-instrument.damping * (partial.ratio - 1) * t) : 1.0;
    sum += partial.amplitude * fade * std::sin(kTwoPi * f * t);
  }
  return sum;
}

void addNote(std::vector<double>& loop, const Score& score, const Note& note) {
  const Instrument& instrument = score.instruments.at(note.instrument);
  const double secondsPerBeat = 60.0 / score.tempo;
  const double held = note.length * secondsPerBeat;
  const auto first = static_cast<std::size_t>(std::llround(note.start * secondsPerBeat * kSampleRate));
  const auto count = static_cast<std::size_t>(std::ceil((held + instrument.envelope.release) * kSampleRate));
  const double frequency = frequencyOf(note.pitch);
  const double detuned = frequency * std::pow(2.0, instrument.detuneCents / 1200);
  const double copies = instrument.detuneCents > 0 ? 2 : 1;
  const double level = note.velocity * instrument.gain / copies;
  for (std::size_t n = 0; n < count; ++n) {
    const double t = static_cast<double>(n) / kSampleRate;
    const double envelope = envelopeAt(instrument.envelope, t, held);
    if (envelope == 0) continue;
    double value = toneAt(instrument, frequency, t);
    if (copies > 1) value += toneAt(instrument, detuned, t);
    loop[(first + n) % loop.size()] += level * envelope * value;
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
