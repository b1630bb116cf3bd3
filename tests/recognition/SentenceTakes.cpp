/*
 * Cuts a sentence's recording out of the course's sound track and can lay noise over it, for tests
 * that need real speech. The page number leads to the track symbol and the text, the track's
 * labels give the span in frames, and the span in samples is then decoded from the sound file.
 */
#include "SentenceTakes.h"

#include <cmath>
#include <random>
#include <stdexcept>

#include "content/Layouts.h"
#include "content/Names.h"
#include "content/Sentences.h"
#include "platform/audio/VorbisStream.h"

namespace recognitiontest {

SentenceTake sentenceTake(const clips::Library& package, int page) {
    namespace L = content::layout;
    const auto symbol = package.findSymbol(content::names::tracks[std::size_t(L::trackOfPage(page))]);
    const auto text = package.texts.find(content::names::sentenceText(page));
    if (!symbol || text == package.texts.end()) throw std::runtime_error("no sentence " + std::to_string(page));
    const clips::Symbol& track = package.symbols[std::size_t(*symbol)];
    const auto span = content::sentenceSpan(track, page);
    if (!span || track.sounds.empty()) throw std::runtime_error("no span for sentence " + std::to_string(page));
    const clips::SoundSpan& sound = track.sounds.front();
    std::string error;
    auto stream = audio::VorbisStream::open(package.sounds[std::size_t(sound.sound)].file, error);
    if (!stream) throw std::runtime_error(error);
    // The span counts frames of the track, but the stream starts where the sound does, so the
    // sound's first frame is taken off: a label at frame 11 of a sound placed at frame 1 lies 10
    // frames' worth of samples in.
    const std::int64_t first = (span->labelFrame - sound.firstFrame) * package.samplesPerFrame();
    const std::int64_t count = (span->cueFrame - span->labelFrame) * package.samplesPerFrame();
    SentenceTake take{page, text->second, std::vector<float>(std::size_t(count))};
    if (!stream->seek(first, error)) throw std::runtime_error(error);
    long got = 0;
    // One read may give fewer samples than asked for, so reading goes on behind what has arrived.
    while (got < count) {
        const long n = stream->read(take.samples.data() + got, long(count - got), error);
        if (n <= 0) break;
        got += n;
    }
    // Drops the unfilled tail, which would otherwise count as silence at the end of the take.
    take.samples.resize(std::size_t(got));
    return take;
}

std::vector<float> withNoise(const std::vector<float>& take, double snrDb) {
    double power = 0;
    for (float s : take) power += double(s) * s;
    // The lower bound of 1 keeps an empty take from dividing by zero.
    power /= double(std::max<std::size_t>(take.size(), 1));
    // Decibels of a level ratio divide by 20: 20 dB makes the noise a tenth of the take's RMS, 10
    // dB about 0.316 of it.
    const double noiseRms = std::sqrt(power) / std::pow(10.0, snrDb / 20);
    std::mt19937 random(20261224);
    std::normal_distribution<double> gauss(0, noiseRms);
    std::vector<float> out(take);
    for (float& s : out) s = float(s + gauss(random));
    return out;
}

}  // namespace recognitiontest
