/*
 * Renders the course's two music loops, and small scores built in code, and measures the resulting
 * samples. The loop tests take a file name as parameter and share one cached rendering of it, then
 * check the join, the length, the peak level and the distance to speech. The tests on built scores
 * start from one short score whose note rings past the end, which makes wrapping and pitch easy to
 * calculate. The malformed scores go the whole way through a file on disk, because their error
 * text has to name that file.
 */
#include "tools/coursec/audio/MusicSynth.h"

#include "SignalProbe.h"
#include "TestFiles.h"
#include "tools/coursec/audio/Levels.h"
#include "tools/coursec/audio/SpeechShaping.h"
#include "tools/coursec/audio/SpeechSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace coursec {
namespace {

// Each loop is rendered at its first use and kept until the process ends, since several tests
// measure the same samples. References into a std::map stay valid when other entries are added, so
// a caller may hold one loop while asking for another. If rendering throws, nothing is stored and
// the next call tries again.
const std::vector<float>& rendered(const std::string& name) {
    static std::map<std::string, std::vector<float>> loops;
    auto found = loops.find(name);
    if (found == loops.end()) found = loops.emplace(name, renderMusic(test::courseFile("music/" + name))).first;
    return found->second;
}

class CourseLoops : public testing::TestWithParam<const char*> {};

TEST_P(CourseLoops, JoinWithoutAClick) {
    const std::vector<float>& loop = rendered(GetParam());
    // The join must look like any other point of the waveform.
    EXPECT_LE(std::abs(loop.front() - loop.back()), test::largestStep(loop));
    // The step check alone would miss a kink: two samples can be close in value while the waveform
    // abruptly changes direction between them.
    EXPECT_LE(test::bendAtJoin(loop), test::largestBend(loop));
    // A loop that ends in silence would be heard as a gap before each pass.
    EXPECT_GT(rmsDbfs(std::span(loop).last(4410)), -50);
}

TEST_P(CourseLoops, LastBetween16And32SecondsAt22dBBelowFullScale) {
    const std::vector<float>& loop = rendered(GetParam());
    // At 44100 samples a second, the bounds below amount to 705600 and 1411200 samples.
    const double seconds = static_cast<double>(loop.size()) / 44100;
    EXPECT_GE(seconds, 16);
    EXPECT_LE(seconds, 32);
    // A peak of -22 dB is about 0.079 of full scale; the tolerance allows roughly 0.0785 to
    // 0.0804.
    EXPECT_NEAR(peakDbfs(loop), -22, 0.1);
}

TEST_P(CourseLoops, SitAtLeast18dBBelowSpeech) {
    const std::vector<float>& loop = rendered(GetParam());
    // Every voice: the one with the lowest crest factor has the lowest peaks
    // for the same loudness, the hardest case.
    for (const std::string& voice : baseVoiceNames()) {
        const std::vector<float> speech = synthesize("Welcome to the course.", {voice, 0.89});
        // Subtracting decibels compares amplitudes as a ratio: 18 dB is a factor of about 8. With
        // the loop peaking near -22, speech has to peak at about -4 or higher.
        EXPECT_GE(peakDbfs(speech) - peakDbfs(loop), 18) << voice;
        // Peaks say little about loudness, so the level of the active parts must keep the same
        // distance.
        EXPECT_GE(activeRmsDbfs(speech) - activeRmsDbfs(loop), 18) << voice;
    }
}

INSTANTIATE_TEST_SUITE_P(Course, CourseLoops, testing::Values("loop.json", "loop2.json"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so the extension is cut off: "loop2.json" becomes
                             // "loop2".
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

// Loops of equal length stay aligned however often they repeat. A difference of a single sample
// would add up with every pass.
TEST(Music, CourseLoopsCanBeLayered) { EXPECT_EQ(rendered("loop.json").size(), rendered("loop2.json").size()); }

// One long note near the end of a four-beat loop at 60 beats a minute.
Score wrappingScore() {
    Score score;
    // At 60 beats a minute a beat lasts one second, so beats and seconds are the same number
    // throughout this score.
    score.tempo = 60;
    score.beats = 4;
    Instrument pad;
    pad.name = "pad";
    pad.partials = {{1, 1}, {2, 0.3}};
    pad.envelope = {0.05, 0.5, 0.8, 1.5};
    score.instruments.push_back(pad);
    // The note is held from 3.0 to 3.8 s. Pitch 57 is twelve semitones below the 69 that the pitch
    // test measures at 440 Hz, which makes it 220 Hz.
    score.notes.push_back(Note{0, 3.0, 0.8, 57, 0.8});
    return score;
}

TEST(Music, ReleaseTailsWrapOntoTheStart) {
    const std::vector<float> loop = renderScore(wrappingScore());
    // The release must not lengthen the loop: four beats give exactly 176400 samples. The windows
    // below also rely on that length.
    ASSERT_EQ(loop.size(), 4u * 44100);
    // The note stops being held at 3.8 s and rings for 1.5 s more: its tail is
    // heard in the first 1.3 s of the next pass.
    const std::span<const float> samples(loop);
    EXPECT_GT(rmsDbfs(samples.subspan(0, 4410)), -60);
    // This window starts at 1.4 s, a tenth of a second after the wrapped tail has ended, so
    // practically nothing may be left in it.
    EXPECT_LT(rmsDbfs(samples.subspan(static_cast<std::size_t>(1.4 * 44100), 4410)), -120);
    EXPECT_LE(std::abs(loop.front() - loop.back()), test::largestStep(loop));
    EXPECT_LE(test::bendAtJoin(loop), test::largestBend(loop));
}

TEST(Music, NotesSoundAtTheirPitch) {
    Score score = wrappingScore();
    // With a single partial the wave crosses zero upwards once per period, which is what
    // toneFrequency counts.
    score.instruments[0].partials = {{1, 1}};
    // The note is held from 0.5 to 2.5 s. The second measured below, from 1 to 2 s, therefore
    // contains neither its start nor its release.
    score.notes = {Note{0, 0.5, 2, 69, 0.5}};
    const std::vector<float> loop = renderScore(score);
    EXPECT_NEAR(test::toneFrequency(std::span(loop).subspan(44100, 44100)), 440, 1);
}

// The name becomes the test's suffix, the json is written out as the score file, and the problem
// is text that the error message has to contain.
struct BadScoreCase {
    const char* name;
    const char* json;
    const char* problem;
};

class BadScores : public testing::TestWithParam<BadScoreCase> {};

TEST_P(BadScores, NameTheFileAndTheEntry) {
    test::ScratchFolder folder;
    const auto path = folder / "score.json";
    test::writeFile(path, GetParam().json);
    // By default FAIL() returns from the test and does not throw, so the handler below sees what
    // renderMusic threw.
    try {
        renderMusic(path);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(message.rfind("score " + path.string() + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
    }
}

// A valid instruments block, spliced between the raw strings by literal concatenation, so that the
// cases using it fail for some other reason.
#define INSTRUMENTS R"("instruments": {"p": {"type": "additive", "partials": [[1, 1]]}})"

// NoTempo, TempoText and RepeatedKey also have an empty note list, so they fix an order as well:
// their own problem is reported ahead of the missing notes. StartPastTheLoop uses beat 8 of 8, the
// first start that is too late.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadScores,
    testing::Values(
        BadScoreCase{"NotJson", "{ tempo: 72 ", "is not valid JSON"},
        BadScoreCase{"NoTempo", R"({"beats": 8, )" INSTRUMENTS R"(, "notes": []})", "tempo: is missing"},
        BadScoreCase{"TempoText", R"({"tempo": "slow", "beats": 8, )" INSTRUMENTS R"(, "notes": []})",
                     "tempo: must be a number"},
        BadScoreCase{"NoNotes", R"({"tempo": 72, "beats": 8, )" INSTRUMENTS R"(, "notes": []})",
                     "notes: must list at least one note"},
        BadScoreCase{"UnknownInstrument",
                     R"({"tempo": 72, "beats": 8, )" INSTRUMENTS
                     R"(, "notes": [{"instrument": "harp", "start": 0, "length": 1, "pitch": "C4"}]})",
                     "notes[0].instrument: \"harp\" is not in instruments"},
        BadScoreCase{"BadPitchName",
                     R"({"tempo": 72, "beats": 8, )" INSTRUMENTS
                     R"(, "notes": [{"instrument": "p", "start": 0, "length": 1, "pitch": "H4"}]})",
                     "notes[0].pitch: \"H4\" is not a note name"},
        BadScoreCase{"StartPastTheLoop",
                     R"({"tempo": 72, "beats": 8, )" INSTRUMENTS
                     R"(, "notes": [{"instrument": "p", "start": 8, "length": 1, "pitch": 60}]})",
                     "notes[0].start: must be before the end of the loop"},
        BadScoreCase{"Misspelt",
                     R"({"tempo": 72, "beats": 8, )" INSTRUMENTS
                     R"(, "notes": [{"instrument": "p", "start": 0, "lenght": 1, "pitch": 60}]})",
                     "notes[0]: unknown field \"lenght\""},
        BadScoreCase{"ClickingAttack",
                     R"({"tempo": 72, "beats": 8, "instruments": {"p": {"type": "additive", "partials": [[1, 1]],
                        "attack": 0}}, "notes": [{"instrument": "p", "start": 0, "length": 1, "pitch": 60}]})",
                     "instruments.p.attack: 0 is outside"},
        BadScoreCase{"NoPartials",
                     R"({"tempo": 72, "beats": 8, "instruments": {"p": {"type": "additive"}},
                        "notes": [{"instrument": "p", "start": 0, "length": 1, "pitch": 60}]})",
                     "instruments.p.partials: must list"},
        BadScoreCase{"UnknownType",
                     R"({"tempo": 72, "beats": 8, "instruments": {"p": {"type": "organ"}},
                        "notes": [{"instrument": "p", "start": 0, "length": 1, "pitch": 60}]})",
                     "instruments.p.type: must be \"additive\" or \"fm\""},
        BadScoreCase{"RepeatedKey", R"({"tempo": 72, "tempo": 80, "beats": 8, )" INSTRUMENTS R"(, "notes": []})",
                     "the key \"tempo\" appears twice"},
        BadScoreCase{"Silent",
                     R"({"tempo": 72, "beats": 8, )" INSTRUMENTS
                     R"(, "notes": [{"instrument": "p", "start": 0, "length": 1, "pitch": 60, "velocity": 0}]})",
                     "renders silence"}),
    [](const testing::TestParamInfo<BadScoreCase>& info) { return std::string(info.param.name); });

// An absent file surfaces as the same exception type as a malformed one, so a caller needs a
// single handler.
TEST(Music, MissingScoreIsNamed) { EXPECT_THROW(renderMusic("/nonexistent/loop.json"), std::runtime_error); }

}  // namespace
}  // namespace coursec
