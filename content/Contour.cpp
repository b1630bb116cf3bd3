#include "content/Contour.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace content {

namespace {

// A window of 2048 samples holds two periods of a 43 Hz voice; the pitch of
// speech lies well above. Readings outside a voice's range, or that the
// tracker is unsure of, count as unvoiced.
constexpr unsigned window = 2048;
constexpr float silenceDb = -45.0f;
constexpr float minimumConfidence = 0.75f;
constexpr float lowestMidi = 33.0f, highestMidi = 84.0f;  // 55 Hz … 1047 Hz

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

struct ContourTracker::Aubio {
    aubio_pitch_t* pitch = nullptr;
    fvec_t* in = nullptr;
    fvec_t* out = nullptr;
    Aubio() {
        pitch = new_aubio_pitch("yinfast", window, Contour::hop, 44100);
        aubio_pitch_set_unit(pitch, "midi");
        aubio_pitch_set_silence(pitch, silenceDb);
        in = new_fvec(Contour::hop);
        out = new_fvec(1);
    }
    ~Aubio() {
        del_fvec(out);
        del_fvec(in);
        del_aubio_pitch(pitch);
    }
};

ContourTracker::ContourTracker() : aubio_(std::make_unique<Aubio>()) { hop_.reserve(Contour::hop); }
ContourTracker::~ContourTracker() = default;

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
    const int below = rms > 0 ? int(std::lround(-20.0 * std::log10(rms))) : Contour::silenceDb;
    contour_.level.push_back(std::clamp(below, 0, Contour::silenceDb));

    std::copy(hop_.begin(), hop_.end(), aubio_->in->data);
    aubio_pitch_do(aubio_->pitch, aubio_->in, aubio_->out);
    const float midi = aubio_->out->data[0];
    const bool voiced =
        aubio_pitch_get_confidence(aubio_->pitch) >= minimumConfidence && midi >= lowestMidi && midi <= highestMidi;
    contour_.pitch.push_back(voiced ? int(std::lround(midi * 10.0f)) : 0);
    hop_.clear();
}

Contour trackContour(std::span<const float> samples) {
    ContourTracker tracker;
    tracker.push(samples);
    tracker.finish();
    return tracker.contour();
}

}  // namespace content
