#pragma once
// The pitch contour and loudness envelope of a stretch of speech, one value
// per hop of 1470 samples (one frame at 30 frames a second). The content
// compiler stores the model sentences' contours in the package as texts; the
// course makes the learner's take's contour on the device while it records,
// with the same tracker, so that the two are measured alike.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct Contour {
    static constexpr int hop = 1470;
    // Pitch per hop in tenths of a semitone on the MIDI scale (A4 = 690); 0
    // where the hop is unvoiced.
    std::vector<int> pitch;
    // Loudness per hop: how far below full scale its RMS lies, in whole dB
    // (0 … silenceDb).
    std::vector<int> level;
    static constexpr int silenceDb = 99;
    // The length of the speech measured, in samples.
    std::int64_t samples = 0;

    friend bool operator==(const Contour&, const Contour&) = default;
};

// The text a package holds: "samples S\npitch P…\nlevel L…".
std::string encodeContour(const Contour& contour);
// Nothing when the text is not a contour with one pitch and one level per
// whole or partial hop of its samples.
std::optional<Contour> decodeContour(std::string_view text);

// Tracks pitch by the YIN method as samples arrive, in blocks of any size;
// each whole hop yields one pitch and one level at once. The pitch of a hop
// is measured over the window of the last 2048 samples that ends with it.
class ContourTracker {
public:
    ContourTracker();

    void push(std::span<const float> samples);
    // Measures what is left of the last hop, padded with silence.
    void finish();
    const Contour& contour() const { return contour_; }

private:
    void measureHop();
    std::vector<float> window_;
    std::vector<float> hop_;
    Contour contour_;
};

Contour trackContour(std::span<const float> samples);

}  // namespace content
