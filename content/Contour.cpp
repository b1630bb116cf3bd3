#include "content/Contour.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace content {

namespace {

// A window of 2048 samples holds two periods of a 43 Hz voice; the pitch of
// speech lies well above. Hops quieter than the silence gate, readings
// outside a voice's range, and readings the tracker is unsure of count as
// unvoiced.
constexpr int window = 2048;
constexpr int lags = window / 2;
constexpr double silenceDb = -45.0;
constexpr double threshold = 0.15;  // YIN's absolute threshold on the normalised difference
constexpr double minimumConfidence = 0.75;
constexpr double lowestMidi = 33.0, highestMidi = 84.0;  // 55 Hz … 1047 Hz

// d(τ) = Σ (x[j] − x[j+τ])² over the window's first half. Summed in eight
// lanes so that the compiler keeps them in vector registers: the direct sum
// tracks about 1,400 times faster than real time (bench trackPitchOfATake),
// so no transform is needed.
float difference(const float* x, int tau) {
    constexpr int width = 8;
    float lane[width] = {};
    for (int j = 0; j < lags; j += width)
        for (int k = 0; k < width; ++k) {
            const float d = x[j + k] - x[j + k + tau];
            lane[k] += d * d;
        }
    float sum = 0;
    for (float v : lane) sum += v;
    return sum;
}

struct YinReading {
    double period;      // in samples, between whole lags
    double confidence;  // 1 − the normalised difference at the period
};

// YIN: the cumulative mean normalised difference d′(τ) = d(τ)·τ / Σ_{k≤τ} d(k);
// the period is the first dip of d′ under the absolute threshold (the bottom
// of that dip, not the first lag under it), else d′'s lowest point; a parabola
// through the dip and its neighbours places it between lags. Lags are
// measured only as far as the search needs them.
YinReading yin(const std::vector<float>& window) {
    std::array<double, lags> normalised;
    normalised.fill(1.0);
    double cumulative = 0;
    auto measure = [&](int tau) {
        const double d = difference(window.data(), tau);
        cumulative += d;
        normalised[std::size_t(tau)] = cumulative > 0 ? d * tau / cumulative : 1.0;
    };
    auto between = [&](int tau) {
        if (tau <= 1 || tau >= lags - 1) return double(tau);
        const double a = normalised[std::size_t(tau - 1)], b = normalised[std::size_t(tau)],
                     c = normalised[std::size_t(tau + 1)];
        const double curve = a - 2 * b + c;
        return curve > 0 ? tau + 0.5 * (a - c) / curve : double(tau);
    };
    measure(1);
    for (int tau = 2; tau < lags; ++tau) {
        measure(tau);
        const int dip = tau - 1;
        if (dip > 2 && normalised[std::size_t(dip)] < threshold &&
            normalised[std::size_t(dip)] <= normalised[std::size_t(tau)])
            return {between(dip), 1.0 - normalised[std::size_t(dip)]};
    }
    const auto lowest = std::min_element(normalised.begin() + 2, normalised.end());
    const int tau = int(lowest - normalised.begin());
    return {between(tau), 1.0 - *lowest};
}

void appendNumbers(std::string& out, std::string_view name, const std::vector<int>& values) {
    out += name;
    for (int v : values) {
        out += ' ';
        out += std::to_string(v);
    }
    out += '\n';
}

// Reads "name v v v …" up to the end of the line; false on anything else.
bool readNumbers(std::string_view& text, std::string_view name, std::vector<long long>& values) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.substr(0, name.size()) != name) return false;
    line.remove_prefix(name.size());
    while (!line.empty()) {
        if (line.front() != ' ') return false;
        line.remove_prefix(1);
        long long v = 0;
        auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), v);
        if (ec != std::errc{}) return false;
        values.push_back(v);
        line.remove_prefix(std::size_t(ptr - line.data()));
    }
    return true;
}

bool allWithin(const std::vector<long long>& v, long long low, long long high) {
    return std::all_of(v.begin(), v.end(), [&](long long x) { return x >= low && x <= high; });
}

}  // namespace

std::string encodeContour(const Contour& contour) {
    std::string out = "samples " + std::to_string(contour.samples) + "\n";
    appendNumbers(out, "pitch", contour.pitch);
    appendNumbers(out, "level", contour.level);
    return out;
}

std::optional<Contour> decodeContour(std::string_view text) {
    std::vector<long long> samples, pitch, level;
    if (!readNumbers(text, "samples", samples) || !readNumbers(text, "pitch", pitch) ||
        !readNumbers(text, "level", level) || !text.empty())
        return std::nullopt;
    if (samples.size() != 1 || samples[0] < 0 || samples[0] > (std::int64_t(1) << 40)) return std::nullopt;
    const std::size_t hops = std::size_t((samples[0] + Contour::hop - 1) / Contour::hop);
    if (pitch.size() != hops || level.size() != hops) return std::nullopt;
    if (!allWithin(pitch, 0, 1280) || !allWithin(level, 0, Contour::silenceDb)) return std::nullopt;
    Contour c;
    c.samples = samples[0];
    c.pitch.assign(pitch.begin(), pitch.end());
    c.level.assign(level.begin(), level.end());
    return c;
}

ContourTracker::ContourTracker() : window_(window, 0.0f) { hop_.reserve(Contour::hop); }

void ContourTracker::push(std::span<const float> samples) {
    contour_.samples += std::int64_t(samples.size());
    while (!samples.empty()) {
        const std::size_t take = std::min(samples.size(), std::size_t(Contour::hop) - hop_.size());
        hop_.insert(hop_.end(), samples.begin(), samples.begin() + std::ptrdiff_t(take));
        samples = samples.subspan(take);
        if (hop_.size() == std::size_t(Contour::hop)) measureHop();
    }
}

void ContourTracker::finish() {
    if (hop_.empty()) return;
    hop_.resize(Contour::hop, 0.0f);
    measureHop();
}

void ContourTracker::measureHop() {
    double energy = 0;
    for (float s : hop_) energy += double(s) * s;
    const double rms = std::sqrt(energy / Contour::hop);
    const double db = rms > 0 ? 20.0 * std::log10(rms) : -double(Contour::silenceDb);
    contour_.level.push_back(std::clamp(int(std::lround(-db)), 0, Contour::silenceDb));

    std::shift_left(window_.begin(), window_.end(), Contour::hop);
    std::copy(hop_.begin(), hop_.end(), window_.end() - Contour::hop);
    hop_.clear();

    int tenths = 0;
    if (db >= silenceDb) {
        const YinReading reading = yin(window_);
        const double midi = 69.0 + 12.0 * std::log2(44100.0 / reading.period / 440.0);
        if (reading.confidence >= minimumConfidence && midi >= lowestMidi && midi <= highestMidi)
            tenths = int(std::lround(midi * 10.0));
    }
    contour_.pitch.push_back(tenths);
}

Contour trackContour(std::span<const float> samples) {
    ContourTracker tracker;
    tracker.push(samples);
    tracker.finish();
    return tracker.contour();
}

}  // namespace content
