#include "tools/coursec/audio/VoiceTable.h"

#include "SignalProbe.h"
#include "TestFiles.h"
#include "tools/coursec/audio/SpeechSynth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace coursec {
namespace {

const std::map<std::string, SpeakerVoice>& courseVoices() {
  static const auto voices = loadVoices(test::courseFile("voices.json"));
  return voices;
}

TEST(CourseVoices, EverySpeakerHasAVoice) {
  for (const char* label : {"l1man1", "l1woman1", "l2man1", "l2man2", "l3man1", "l3man2", "l4man1", "l4man2",
                            "l5woman1", "l5man1", "l6woman1", "l6man1", "l7woman1", "l7man1", "l8man1", "l8woman1",
                            "l9woman1", "l9man1", "l10woman1", "l10woman2", "nophoto", "opening"})
    EXPECT_TRUE(courseVoices().contains(label)) << label;
}

TEST(CourseVoices, WomenSpeakWithSltAndMenWithTheMaleVoices) {
  for (const auto& [label, voice] : courseVoices()) {
    const bool woman = label.find("woman") != std::string::npos;
    const bool man = !woman && label.find("man") != std::string::npos;
    if (woman) {
      EXPECT_EQ(voice.voice, "slt") << label;
    }
    if (man) {
      EXPECT_NE(voice.voice, "slt") << label;
    }
    // Learners need speech a little slower than conversation.
    EXPECT_GE(voice.stretch, 1.1) << label;
    EXPECT_LE(voice.stretch, 1.25) << label;
  }
}

// Two speakers of one conversation must be told apart by ear: a different
// base voice, or a pitch far enough away to hear.
bool clearlyDifferent(const SpeakerVoice& a, const SpeakerVoice& b) {
  if (a.voice != b.voice) return true;
  const double pitchA = test::medianPitch(synthesize("Could you tell me the way to the station?", a));
  const double pitchB = test::medianPitch(synthesize("Could you tell me the way to the station?", b));
  return std::abs(pitchA - pitchB) >= 20;
}

TEST(CourseVoices, SpeakersOfOneConversationSoundDifferent) {
  const auto& voices = courseVoices();
  for (const auto& [first, second] : {std::pair{"l2man1", "l2man2"}, std::pair{"l3man1", "l3man2"},
                                      std::pair{"l4man1", "l4man2"}, std::pair{"l10woman1", "l10woman2"}})
    EXPECT_TRUE(clearlyDifferent(voices.at(first), voices.at(second))) << first << " and " << second;
  EXPECT_NE(voices.at("l10woman1").stretch, voices.at("l10woman2").stretch);
}

struct BadVoicesCase {
  const char* name;
  const char* json;
  const char* problem;
};

class BadVoicesFiles : public testing::TestWithParam<BadVoicesCase> {};

TEST_P(BadVoicesFiles, NameTheFileAndTheSpeaker) {
  test::ScratchFolder folder;
  const auto path = folder / "voices.json";
  test::writeFile(path, GetParam().json);
  try {
    loadVoices(path);
    FAIL() << "expected an error";
  } catch (const std::runtime_error& error) {
    const std::string message = error.what();
    EXPECT_EQ(message.rfind("voices " + path.string() + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadVoicesFiles,
    testing::Values(
        BadVoicesCase{"NotJson", R"({"a": )", "is not valid JSON"},
        BadVoicesCase{"NotObject", R"(["slt"])", "must be an object of speaker labels"},
        BadVoicesCase{"Empty", R"({})", "names no speakers"},
        BadVoicesCase{"NoVoice", R"({"l1man1": {"pitch": 100}})", "l1man1.voice must be the name of a voice"},
        BadVoicesCase{"UnknownVoice", R"({"l1man1": {"voice": "bob"}})", "l1man1: unknown voice 'bob'"},
        BadVoicesCase{"Misspelt", R"({"l1man1": {"voice": "rms", "strech": 1.1}})", "unknown field \"strech\""},
        BadVoicesCase{"PitchText", R"({"l1man1": {"voice": "awb", "pitch": "high"}})", "l1man1.pitch must be a number"},
        BadVoicesCase{"PitchRange", R"({"x": {"voice": "slt", "pitch": 20}})", "x: pitch 20 Hz is outside"},
        BadVoicesCase{"Twice", R"({"x": {"voice": "slt"}, "x": {"voice": "rms"}})", "\"x\" appears twice"},
        BadVoicesCase{"Entry", R"({"x": "slt"})", "x must be an object"}),
    [](const testing::TestParamInfo<BadVoicesCase>& info) { return std::string(info.param.name); });

TEST(VoiceTable, MissingFieldsTakeTheVoicesOwn) {
  test::ScratchFolder folder;
  test::writeFile(folder / "v.json", R"({"n": {"voice": "kal16"}})");
  EXPECT_EQ(loadVoices(folder / "v.json").at("n"), (SpeakerVoice{"kal16", 0, 0, 1.0}));
  EXPECT_THROW(loadVoices(folder / "absent.json"), std::runtime_error);
}

}  // namespace
}  // namespace coursec
