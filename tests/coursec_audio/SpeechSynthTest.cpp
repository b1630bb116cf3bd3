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
  const std::string key = voice.voice + "/" + std::to_string(voice.pitch) + "/" + std::to_string(voice.pitchStdDev) +
                          "/" + std::to_string(voice.stretch);
  auto found = made.find(key);
  if (found == made.end()) found = made.emplace(key, synthesize(kSentence, voice)).first;
  return found->second;
}

class EachBaseVoice : public testing::TestWithParam<const char*> {};

TEST_P(EachBaseVoice, SpeaksTheSentenceAtTheSpeechLevel) {
  const std::vector<float>& samples = spoken({GetParam(), 0, 0, 1.12});
  const double seconds = static_cast<double>(samples.size()) / 44100;
  // Nine words read slowly: roughly two to four words a second.
  EXPECT_GT(seconds, 2.0);
  EXPECT_LT(seconds, 5.0);
  EXPECT_NEAR(activeRmsDbfs(samples), kSpeechActiveRmsDbfs, 1.5);
  EXPECT_LE(peakDbfs(samples), kSpeechCeilingDbfs + 0.05);
  EXPECT_GT(rmsDbfs(samples), -30);
}

TEST_P(EachBaseVoice, IsTrimmedToExactlyThePad) {
  const std::vector<float>& samples = spoken({GetParam(), 0, 0, 1.12});
  // The speech fades in from zero, so its first kept sample may be zero too.
  const test::Extent sound = test::soundExtent(samples, 0.0f);
  EXPECT_GE(sound.begin, kPad);
  EXPECT_LE(sound.begin, kPad + 1);
  EXPECT_LE(sound.end, samples.size() - kPad);
  EXPECT_GE(sound.end, samples.size() - kPad - 1);
  // The speech itself begins right after the pad, not after more silence.
  const test::Extent audible = test::soundExtent(samples, 0.01f);
  EXPECT_LT(audible.begin, kPad + 4410 / 2);
  EXPECT_GT(audible.end, samples.size() - kPad - 4410 / 2);
}

INSTANTIATE_TEST_SUITE_P(Voices, EachBaseVoice, testing::Values("slt", "rms", "awb", "kal16"));

TEST(SpeechSynth, SameInputGivesTheSameSamplesWhateverCameBefore) {
  const SpeakerVoice slt{"slt", 0, 0, 1.1};
  const std::vector<float> first = synthesize("Good morning, how are you?", slt);
  synthesize("Something else in between.", {"awb", 150, 20, 1.3});
  EXPECT_EQ(synthesize("Good morning, how are you?", slt), first);
}

// flite itself is not safe with threads (shared voices, shared rand()),
// which synthesize must hide.
TEST(SpeechSynth, CallsFromSeveralThreadsGiveTheSerialResults) {
  const std::vector<std::pair<std::string, SpeakerVoice>> work{{"See you tomorrow.", {"slt", 200, 20, 1.1}},
                                                               {"See you tomorrow.", {"awb", 0, 0, 1.2}},
                                                               {"What time is it?", {"rms", 110, 0, 1.1}},
                                                               {"What time is it?", {"kal16", 0, 0, 1.1}}};
  std::vector<std::vector<float>> threaded(work.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < work.size(); ++i)
    threads.emplace_back([&, i] { threaded[i] = synthesize(work[i].first, work[i].second); });
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < work.size(); ++i)
    EXPECT_EQ(threaded[i], synthesize(work[i].first, work[i].second)) << work[i].second.voice;
}

struct PitchCase {
  const char* name;
  SpeakerVoice lower;
  SpeakerVoice higher;
  double atLeastHz;
};

class VoicesDiffer : public testing::TestWithParam<PitchCase> {};

TEST_P(VoicesDiffer, InMeanPitch) {
  const double low = test::medianPitch(spoken(GetParam().lower));
  const double high = test::medianPitch(spoken(GetParam().higher));
  EXPECT_GT(high - low, GetParam().atLeastHz) << "lower " << low << " Hz, higher " << high << " Hz";
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, VoicesDiffer,
    testing::Values(PitchCase{"MaleAndFemale", {"rms", 0, 0, 1.12}, {"slt", 0, 0, 1.12}, 50},
                    PitchCase{"SltRaised", {"slt", 0, 0, 1.12}, {"slt", 230, 0, 1.12}, 40},
                    PitchCase{"AwbLowered", {"awb", 105, 0, 1.12}, {"awb", 0, 0, 1.12}, 15},
                    PitchCase{"Kal16Raised", {"kal16", 0, 0, 1.12}, {"kal16", 125, 0, 1.12}, 20},
                    // rms ignores flite's pitch target, so this checks the shift by rate.
                    PitchCase{"RmsRaised", {"rms", 0, 0, 1.12}, {"rms", 120, 0, 1.12}, 12},
                    PitchCase{"RmsLowered", {"rms", 85, 0, 1.12}, {"rms", 0, 0, 1.12}, 10}),
    [](const testing::TestParamInfo<PitchCase>& info) { return std::string(info.param.name); });

TEST(SpeechSynth, StretchSlowsTheSpeech) {
  for (const char* voice : {"slt", "rms"}) {
    const double normal = static_cast<double>(spoken({voice, 0, 0, 1.0}).size() - 2 * kPad);
    const double slow = static_cast<double>(spoken({voice, 0, 0, 1.3}).size() - 2 * kPad);
    EXPECT_NEAR(slow / normal, 1.3, 0.12) << voice;
  }
  // A pitch shift by rate must not change the duration.
  const double own = static_cast<double>(spoken({"rms", 0, 0, 1.12}).size());
  const double shifted = static_cast<double>(spoken({"rms", 120, 0, 1.12}).size());
  EXPECT_NEAR(shifted / own, 1.0, 0.08);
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
    testing::Values(BadVoiceCase{"UnknownVoice", {"kal", 0, 0, 1}, "unknown voice 'kal'"},
                    BadVoiceCase{"PitchTooHigh", {"slt", 900, 0, 1}, "pitch 900 Hz is outside"},
                    BadVoiceCase{"NegativePitch", {"slt", -5, 0, 1}, "pitch -5 Hz is outside"},
                    BadVoiceCase{"RmsTooFar", {"rms", 200, 0, 1}, "as far as voice rms can be shifted"},
                    BadVoiceCase{"RmsStdDev", {"rms", 0, 20, 1}, "cannot change its pitch movement"},
                    BadVoiceCase{"StdDevTooWide", {"awb", 0, 300, 1}, "pitchStdDev 300 Hz is outside"},
                    BadVoiceCase{"StretchZero", {"slt", 0, 0, 0}, "stretch 0 is outside"},
                    BadVoiceCase{"StretchNaN", {"slt", 0, 0, std::nan("")}, "stretch nan is outside"}),
    [](const testing::TestParamInfo<BadVoiceCase>& info) { return std::string(info.param.name); });

TEST(SpeechSynth, TextWithoutSpeechIsAnError) {
  for (const char* text : {"", "  \n"}) EXPECT_THROW(synthesize(text, {"slt", 0, 0, 1}), std::runtime_error);
  // Punctuation alone makes flite breathe; levelled up, that would be loud noise.
  for (const char* voice : {"slt", "rms", "kal16"}) {
    try {
      synthesize("... !", {voice, 0, 0, 1});
      ADD_FAILURE() << voice << " gave a sound";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find("'... !' in voice " + std::string(voice) + ": holds no sound"),
                std::string::npos)
          << error.what();
    }
  }
}

}  // namespace
}  // namespace coursec
