#include "tools/coursec/audio/SpeechSynth.h"

#include "SignalProbe.h"
#include "tools/coursec/audio/Levels.h"
#include "tools/coursec/audio/SpeechShaping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <thread>

namespace coursec {
namespace {

constexpr const char* kSentence = "I would like to book a table for two tonight.";  // nine words
constexpr std::size_t kPad = 4410;

// Synthesis is slow enough that each voice is spoken once for all tests.
const std::vector<float>& spoken(const SpeakerVoice& voice) {
    static std::map<std::string, std::vector<float>> made;
    const std::string key = voice.voice + "/" + std::to_string(voice.rate);
    auto found = made.find(key);
    if (found == made.end()) found = made.emplace(key, synthesize(kSentence, voice)).first;
    return found->second;
}

double speechSeconds(const std::vector<float>& samples) {
    return static_cast<double>(samples.size() - 2 * kPad) / 44100;
}

class EachBaseVoice : public testing::TestWithParam<const char*> {};

TEST_P(EachBaseVoice, SpeaksTheSentenceAtTheSpeechLevel) {
    const std::vector<float>& samples = spoken({GetParam(), 0.89});
    const double seconds = static_cast<double>(samples.size()) / 44100;
    // Nine words read slowly: roughly two to four words a second.
    EXPECT_GT(seconds, 2.0);
    EXPECT_LT(seconds, 5.0);
    EXPECT_NEAR(activeRmsDbfs(samples), kSpeechActiveRmsDbfs, 1.5);
    EXPECT_LE(peakDbfs(samples), kSpeechCeilingDbfs + 0.05);
    EXPECT_GT(rmsDbfs(samples), -30);
}

TEST_P(EachBaseVoice, IsTrimmedToExactlyThePad) {
    const std::vector<float>& samples = spoken({GetParam(), 0.89});
    // The speech fades in from zero, so its first kept sample may be zero too.
    const test::Extent sound = test::soundExtent(samples, 0.0f);
    EXPECT_GE(sound.begin, kPad);
    EXPECT_LE(sound.begin, kPad + 1);
    EXPECT_LE(sound.end, samples.size() - kPad);
    EXPECT_GE(sound.end, samples.size() - kPad - 1);
    // The speech itself begins right after the pad, not after more silence,
    // and ends where the pad begins; RHVoice's voices close on a soft
    // breath, hence the lower threshold there.
    EXPECT_LT(test::soundExtent(samples, 0.01f).begin, kPad + 4410 / 2);
    EXPECT_GT(test::soundExtent(samples, 0.003f).end, samples.size() - kPad - 4410 / 2);
}

// The engine slows its own timing: the slow take is longer by about the
// ratio of the rates, and keeps the voice's pitch.
TEST_P(EachBaseVoice, ASlowerRateSpeaksLongerAtTheSamePitch) {
    const std::vector<float>& normal = spoken({GetParam(), 0.89});
    const std::vector<float>& slow = spoken({GetParam(), 0.62});
    EXPECT_NEAR(speechSeconds(slow) / speechSeconds(normal), 0.89 / 0.62, 0.2);
    EXPECT_NEAR(test::medianPitch(slow) / test::medianPitch(normal), 1.0, 0.08);
}

INSTANTIATE_TEST_SUITE_P(Voices, EachBaseVoice, testing::Values("clb", "slt", "bdl", "alan", "awb", "kal16"));

// Every voice speaks at its own pitch, so a woman's role must go to a
// voice that is clearly higher than any man's.
TEST(SpeechSynth, WomensVoicesAreClearlyHigherThanMens) {
    for (const char* woman : {"clb", "slt"})
        for (const char* man : {"bdl", "alan", "awb", "kal16"})
            EXPECT_GT(test::medianPitch(spoken({woman, 0.89})) / test::medianPitch(spoken({man, 0.89})), 1.15)
                << woman << " and " << man;
}

TEST(SpeechSynth, SameInputGivesTheSameSamplesWhateverCameBefore) {
    for (const char* voice : {"clb", "awb"}) {
        const SpeakerVoice speaker{voice, 0.89};
        const std::vector<float> first = synthesize("Good morning, how are you?", speaker);
        synthesize("Something else in between.", {"kal16", 0.7});
        synthesize("Something else in between.", {"slt", 1.2});
        EXPECT_EQ(synthesize("Good morning, how are you?", speaker), first) << voice;
    }
}

// Neither engine is safe with threads (shared voices, flite's shared
// rand()), which synthesize must hide.
TEST(SpeechSynth, CallsFromSeveralThreadsGiveTheSerialResults) {
    const std::vector<std::pair<std::string, SpeakerVoice>> work{{"See you tomorrow.", {"slt", 0.89}},
                                                                 {"See you tomorrow.", {"awb", 0.89}},
                                                                 {"What time is it?", {"bdl", 0.7}},
                                                                 {"What time is it?", {"kal16", 0.9}},
                                                                 {"What time is it?", {"clb", 0.9}}};
    std::vector<std::vector<float>> threaded(work.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < work.size(); ++i)
        threads.emplace_back([&, i] { threaded[i] = synthesize(work[i].first, work[i].second); });
    for (std::thread& thread : threads) thread.join();
    for (std::size_t i = 0; i < work.size(); ++i)
        EXPECT_EQ(threaded[i], synthesize(work[i].first, work[i].second)) << work[i].second.voice;
}

TEST(SpeechSynth, EachEngineNamesItsVersion) {
    EXPECT_EQ(engineIdentity({"clb"}).rfind("RHVoice ", 0), 0u) << engineIdentity({"clb"});
    EXPECT_EQ(engineIdentity({"awb"}).rfind("flite ", 0), 0u) << engineIdentity({"awb"});
    EXPECT_EQ(engineIdentity({"bob"}), "");
}

struct BadVoiceCase {
    const char* name;
    SpeakerVoice voice;
    const char* problem;
};

class BadSpeakerVoices : public testing::TestWithParam<BadVoiceCase> {};

TEST_P(BadSpeakerVoices, AreRejectedWithTheReason) {
    try {
        synthesize("Hello.", GetParam().voice);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().problem), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("'Hello.'"), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSpeakerVoices,
    testing::Values(BadVoiceCase{"UnknownVoice", {"kal", 1}, "unknown voice 'kal'"},
                    // Installed beside the others, but not under a licence the course can ship.
                    BadVoiceCase{"NonCommercialVoice", {"lyubov", 1}, "unknown voice 'lyubov'"},
                    BadVoiceCase{"FliteRmsIsGone", {"rms", 1}, "unknown voice 'rms'"},
                    BadVoiceCase{"RateZero", {"slt", 0}, "rate 0 is outside"},
                    BadVoiceCase{"RateTooFast", {"bdl", 2}, "rate 2 is outside"},
                    BadVoiceCase{"RateNaN", {"clb", std::nan("")}, "rate nan is outside"},
                    BadVoiceCase{"SlowTooSlow", {"clb", 0.89, 0.3}, "slowRate 0.3 is outside"},
                    BadVoiceCase{"SlowNotSlower", {"awb", 0.89, 0.95}, "slowRate 0.95 is not slower than rate 0.89"}),
    [](const testing::TestParamInfo<BadVoiceCase>& info) { return std::string(info.param.name); });

TEST(SpeechSynth, TextWithoutSpeechIsAnError) {
    for (const char* text : {"", "  \n"}) EXPECT_THROW(synthesize(text, {"slt", 1}), std::runtime_error);
    // Punctuation alone makes an engine breathe, or say nothing; levelled up,
    // a breath would be loud noise.
    for (const char* voice : {"clb", "bdl", "kal16"}) {
        try {
            synthesize("... !", {voice, 1});
            ADD_FAILURE() << voice << " gave a sound";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("'... !'"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace coursec
