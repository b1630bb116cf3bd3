#include "tools/coursec/builders/MainScreenMusic.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/audio/Levels.h"
#include "tools/coursec/audio/MusicSynth.h"
#include "tools/coursec/audio/SpeechShaping.h"
#include "tools/coursec/builders/MainScreenParts.h"

namespace coursec::mainscreen {

namespace {

constexpr std::size_t samplesPerFrame = 1470;
// Sustained tones show coding noise sooner than speech. One stream carries
// both layers: at 0.5 it comes as close to their mix (31 dB) as the two
// layers encoded apart at 0.4 did (30 dB), in half the bytes.
constexpr float musicOggQuality = 0.5f;

}  // namespace

std::vector<float> fitToFrames(std::span<const float> loop, std::string_view what) {
    if (loop.size() < samplesPerFrame)
        throw std::runtime_error(std::string(what) + ": the loop is shorter than one frame");
    const std::size_t frames = (loop.size() + samplesPerFrame / 2) / samplesPerFrame;
    const std::size_t target = frames * samplesPerFrame;
    if (target == loop.size()) return {loop.begin(), loop.end()};
    // The stretch is a hair's breadth, so four-point interpolation, read
    // around the loop, keeps the sound and the join alike.
    const std::size_t n = loop.size();
    const double step = double(n) / double(target);
    std::vector<float> out(target);
    for (std::size_t i = 0; i < target; ++i) {
        const double pos = double(i) * step;
        const auto k = std::size_t(pos);
        const double t = pos - double(k);
        const double p0 = loop[(k + n - 1) % n], p1 = loop[k % n], p2 = loop[(k + 1) % n], p3 = loop[(k + 2) % n];
        out[i] = float(p1 + 0.5 * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0))));
    }
    return out;
}

std::vector<float> renderLoop(const std::filesystem::path& scoreFile) {
    Score score = loadScore(scoreFile);
    // A loop of whole frames needs no stretching: the score's tempo moves
    // by the fraction of a frame that its length is off.
    const double seconds = loopSeconds(score);
    const double frames = std::max(1.0, std::round(seconds * content::layout::frameRate));
    score.tempo *= seconds / (frames / content::layout::frameRate);
    return fitToFrames(renderScore(score), scoreFile.string());
}

std::vector<float> mixLoops(std::span<const float> a, std::span<const float> b) {
    std::vector<float> mix(std::max(a.size(), b.size()));
    for (std::size_t i = 0; i < mix.size(); ++i)
        mix[i] = (a.empty() ? 0 : a[i % a.size()]) + (b.empty() ? 0 : b[i % b.size()]);
    return mix;
}

double musicGain(std::span<const float> a, std::span<const float> b) {
    const std::vector<float> mix = mixLoops(a, b);
    const double margin = musicBelowSpeechDb + musicHeadroomDb;
    const double peakRoom = (kSpeechCeilingDbfs - margin) - peakDbfs(mix);
    const double loudRoom = (kSpeechActiveRmsDbfs - margin) - activeRmsDbfs(mix);
    return std::min(1.0, std::pow(10.0, std::min(peakRoom, loudRoom) / 20));
}

PartFrames partFrames(int part, int frames) {
    const int half = frames / 2;
    return part == 0 ? PartFrames{1, half} : PartFrames{half + 1, frames};
}

void buildMusic(BuildContext& ctx) {
    std::vector<float> layers[2];
    for (int i = 0; i < 2; ++i) layers[i] = renderLoop(ctx.course.folder / "music" / std::string(musicLayers[i]));
    if (layers[0].size() != layers[1].size())
        throw std::runtime_error("music: the layers " + std::string(musicLayers[0]) + " and " +
                                 std::string(musicLayers[1]) + " must be of one length to sound as one loop");
    const double gain = musicGain(layers[0], layers[1]);
    std::vector<float> music = mixLoops(layers[0], layers[1]);
    for (float& s : music) s = float(s * gain);
    const int frames = int(music.size() / samplesPerFrame);
    // Frame 2 holds no music: the music switch's silence.
    auto& background =
        ctx.library.symbol(symbolOf(content::names::music), content::layout::music::frames).startsStopped();
    for (int i = 0; i < 2; ++i) {
        const PartFrames part = partFrames(i, frames);
        const auto from = music.begin() + std::ptrdiff_t(std::size_t(part.first - 1) * samplesPerFrame);
        const auto to = music.begin() + std::ptrdiff_t(std::size_t(part.last) * samplesPerFrame);
        const std::string symbol = "main." + std::string(musicParts[i].clip);
        const std::string& sound =
            ctx.sounds.add(std::string(musicParts[i].sound), std::vector<float>(from, to), musicOggQuality);
        // Not stopped: the music plays as soon as it comes in.
        ctx.library.symbol(symbol, frames).sound(sound, part.first, part.last);
        background.child(std::string(musicParts[i].clip), symbol, 1, 1);
    }
}

}  // namespace coursec::mainscreen
