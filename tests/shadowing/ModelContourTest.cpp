// The model contours in the package are those of the sounds a learner hears:
// tracked afresh from the decoded package sounds, they match the stored ones
// (Vorbis changes the samples a little, so within a small tolerance).

#include "Shadowing.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "content/Contour.h"
#include "platform/audio/VorbisStream.h"

namespace shadowingtest {
namespace {

std::vector<float> decode(const clips::Library& library, const std::string& sound, std::int64_t from,
                          std::int64_t count) {
    const auto index = library.findSound(sound);
    EXPECT_TRUE(index.has_value()) << sound;
    if (!index) return {};
    std::string error;
    auto stream = audio::VorbisStream::open(library.sounds[std::size_t(*index)].file, error);
    EXPECT_TRUE(stream) << error;
    if (!stream || !stream->seek(from, error)) return {};
    std::vector<float> samples(static_cast<std::size_t>(count));
    std::size_t got = 0;
    while (got < samples.size()) {
        const long n = stream->read(samples.data() + got, long(samples.size() - got), error);
        if (n <= 0) break;
        got += std::size_t(n);
    }
    EXPECT_EQ(got, samples.size()) << sound << " " << error;
    return samples;
}

void expectAlike(const content::Contour& stored, const content::Contour& fresh) {
    ASSERT_EQ(stored.samples, fresh.samples);
    ASSERT_EQ(stored.pitch.size(), fresh.pitch.size());
    std::size_t sameVoicing = 0, bothVoiced = 0, closePitch = 0, closeLevel = 0;
    for (std::size_t i = 0; i < stored.pitch.size(); ++i) {
        const bool a = stored.pitch[i] > 0, b = fresh.pitch[i] > 0;
        sameVoicing += a == b;
        if (a && b) {
            ++bothVoiced;
            closePitch += std::abs(stored.pitch[i] - fresh.pitch[i]) <= 5;  // half a semitone
        }
        closeLevel += std::abs(stored.level[i] - fresh.level[i]) <= 1;
    }
    const double hops = double(stored.pitch.size());
    EXPECT_GE(sameVoicing / hops, 0.95);
    EXPECT_GE(bothVoiced, stored.pitch.size() / 4) << "a sentence is mostly voiced";
    EXPECT_GE(closePitch / double(bothVoiced), 0.97);
    EXPECT_GE(closeLevel / hops, 0.97);
}

TEST(ModelContour, EachStoredContourMatchesOneTrackedAfreshFromThePackagesSound) {
    CourseRun course;
    const clips::Library& library = course.stage().library();
    for (int page : {1, 45, 82, 83, 200, 282}) {
        for (bool slow : {false, true}) {
            SCOPED_TRACE("page " + n(page) + (slow ? " slow" : ""));
            const auto stored = content::decodeContour(library.texts.at(N::modelContour(page, slow)));
            ASSERT_TRUE(stored.has_value());
            std::vector<float> speech;
            if (slow) {
                speech = decode(library, L::slowSentenceSound(page), 0, stored->samples);
            } else {
                // The normal take lies on the page's track from its label.
                const Model m = modelOf(course, page, false);
                const auto& track = course.at(N::tracks[L::trackOfPage(page)]).get()->symbol();
                const std::int64_t offset =
                    std::int64_t(m.label - track.sounds.at(0).firstFrame) * library.samplesPerFrame();
                speech = decode(library, library.sounds[std::size_t(track.sounds.at(0).sound)].name, offset,
                                stored->samples);
            }
            expectAlike(*stored, content::trackContour(speech));
        }
    }
}

// Real voices land where voices of their kind lie: each engine's first
// speaker, normal and slow, has the median of its voiced hops within the
// range of a man's or a woman's speaking voice (an octave error halves or
// doubles it).
TEST(ModelContour, ModelVoicesHaveThePitchOfTheirSpeakers) {
    struct Case {
        int page;
        const char* voice;
        double lowHz, highHz;
    };
    CourseRun course;
    const clips::Library& library = course.stage().library();
    for (Case c : {Case{1, "bdl, a man", 90, 150}, Case{2, "clb, a woman", 150, 240}, Case{19, "awb, a man", 90, 150},
                   Case{42, "kal16, a man", 70, 120}, Case{106, "slt, a woman", 150, 240}}) {
        for (bool slow : {false, true}) {
            SCOPED_TRACE("page " + n(c.page) + " " + c.voice + (slow ? " slow" : ""));
            const auto contour = content::decodeContour(library.texts.at(N::modelContour(c.page, slow)));
            ASSERT_TRUE(contour.has_value());
            std::vector<int> voiced;
            std::copy_if(contour->pitch.begin(), contour->pitch.end(), std::back_inserter(voiced),
                         [](int p) { return p > 0; });
            ASSERT_GE(voiced.size(), contour->pitch.size() / 4);
            std::nth_element(voiced.begin(), voiced.begin() + std::ptrdiff_t(voiced.size() / 2), voiced.end());
            const double hertz = 440.0 * std::pow(2.0, (voiced[voiced.size() / 2] / 10.0 - 69.0) / 12.0);
            EXPECT_GE(hertz, c.lowHz);
            EXPECT_LE(hertz, c.highHz);
        }
    }
}

}  // namespace
}  // namespace shadowingtest
