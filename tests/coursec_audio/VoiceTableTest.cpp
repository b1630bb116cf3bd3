/*
 * Checks loadVoices from two sides. The course's own voices.json must cast its speakers suitably,
 * and that table is loaded once and shared by the CourseVoices tests. The other tests write a
 * small file into a ScratchFolder and expect either an error that starts with the file's path or a
 * table with the defaults filled in.
 */
#include "tools/coursec/audio/VoiceTable.h"

#include "TestFiles.h"
#include "tools/coursec/audio/BaseVoice.h"

#include <gtest/gtest.h>

namespace coursec {
namespace {

const std::map<std::string, SpeakerVoice>& courseVoices() {
    // Loaded on the first call. If loading throws, the static stays unset and the next test tries
    // again, so a broken file fails each test that asks for the table.
    static const auto voices = loadVoices(test::courseFile("voices.json"));
    return voices;
}

TEST(CourseVoices, EverySpeakerHasAVoice) {
    for (const char* label :
         {"l1man1",   "l1woman1", "l2man1",    "l2man2",    "l3man1",   "l3man2", "l4man1", "l4man2",
          "l5woman1", "l5man1",   "l6woman1",  "l6man1",    "l7woman1", "l7man1", "l8man1", "l8woman1",
          "l9woman1", "l9man1",   "l10woman1", "l10woman2", "nophoto",  "opening"})
        EXPECT_TRUE(courseVoices().contains(label)) << label;
}

TEST(CourseVoices, WomenSpeakWithWomensVoicesAndMenWithMens) {
    for (const auto& [label, voice] : courseVoices()) {
        const bool woman = label.find("woman") != std::string::npos;
        // "woman" contains "man", so a label such as l1woman1 would count as both without the
        // first condition.
        const bool man = !woman && label.find("man") != std::string::npos;
        // The result is used without a null check, which relies on loadVoices refusing unknown
        // voices, as the UnknownVoice case below expects.
        const bool femaleVoice = findBaseVoice(voice.voice)->female;
        // Labels with neither word, such as "opening", skip this check but must still keep to the
        // rates below.
        if (woman || man) {
            EXPECT_EQ(femaleVoice, woman) << label;
        }
        // Learners need speech a little slower than conversation, and the slow
        // take clearly slower again.
        EXPECT_GE(voice.rate, 0.8) << label;
        EXPECT_LE(voice.rate, 0.95) << label;
        // The limits apply to the ratio, not to the slow rate itself: at a rate of 0.9 the slow
        // take must lie between 0.54 and 0.72.
        EXPECT_GE(voice.slowed().rate / voice.rate, 0.6) << label;
        EXPECT_LE(voice.slowed().rate / voice.rate, 0.8) << label;
    }
}

// The grammar lessons' narrator must not sound like anyone in the
// conversations.
TEST(CourseVoices, TheTeacherHasAVoiceNoSpeakerUses) {
    const auto& voices = courseVoices();
    // Stops the test here, since at("teacher") below would throw without the entry.
    ASSERT_TRUE(voices.contains("teacher"));
    for (const auto& [label, voice] : voices)
        if (label != "teacher") {
            EXPECT_NE(voice.voice, voices.at("teacher").voice) << label;
        }
}

// Two speakers of one conversation must be told apart by ear: a different
// base voice (no voice is shifted in pitch to pass for another).
TEST(CourseVoices, SpeakersOfOneConversationHaveDifferentVoices) {
    const auto& voices = courseVoices();
    for (int lesson = 1; lesson <= 10; ++lesson) {
        std::vector<std::string> used;
        // The role letter ends the prefix, so lesson 1 looks for "l1m" and "l1w" and does not pick
        // up l10woman1. A label can match just one of the two, so it is counted once.
        for (const auto& [label, voice] : voices)
            for (const char* role : {"m", "w"})
                if (label.rfind("l" + std::to_string(lesson) + role, 0) == 0) used.push_back(voice.voice);
        // Both entries are read next, so a lesson with fewer than two speakers must stop here; a
        // third speaker fails as well.
        ASSERT_EQ(used.size(), 2u) << "lesson " << lesson;
        EXPECT_NE(used[0], used[1]) << "lesson " << lesson;
    }
}

struct BadVoicesCase {
    // Becomes part of the test's name, so it must be unique and hold nothing but letters, digits
    // and underscores.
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
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix.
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
        BadVoicesCase{"NoVoice", R"({"l1man1": {"rate": 0.9}})", "l1man1.voice must be the name of a voice"},
        BadVoicesCase{"UnknownVoice", R"({"l1man1": {"voice": "bob"}})", "l1man1: unknown voice 'bob'"},
        BadVoicesCase{"Misspelt", R"({"l1man1": {"voice": "bdl", "rat": 0.9}})", "unknown field \"rat\""},
        BadVoicesCase{"OldPitch", R"({"l1man1": {"voice": "bdl", "pitch": 120}})", "unknown field \"pitch\""},
        BadVoicesCase{"RateText", R"({"l1man1": {"voice": "awb", "rate": "slow"}})", "l1man1.rate must be a number"},
        BadVoicesCase{"RateRange", R"({"x": {"voice": "slt", "rate": 3}})", "x: rate 3 is outside"},
        BadVoicesCase{"SlowZero", R"({"x": {"voice": "slt", "slowRate": 0}})", "x.slowRate must be a rate, not 0"},
        BadVoicesCase{"SlowFaster", R"({"x": {"voice": "slt", "rate": 0.8, "slowRate": 0.9}})",
                      "x: slowRate 0.9 is not slower than rate 0.8"},
        // The slow take's default rate is checked as it will be spoken.
        BadVoicesCase{"DefaultSlowTooSlow", R"({"x": {"voice": "clb", "rate": 0.6}})", "x: its slow take: rate 0.42"},
        BadVoicesCase{"Twice", R"({"x": {"voice": "slt"}, "x": {"voice": "clb"}})", "\"x\" appears twice"},
        BadVoicesCase{"Entry", R"({"x": "slt"})", "x must be an object"}),
    [](const testing::TestParamInfo<BadVoicesCase>& info) { return std::string(info.param.name); });

TEST(VoiceTable, MissingFieldsTakeTheDefaults) {
    test::ScratchFolder folder;
    test::writeFile(folder / "v.json",
                    R"({"n": {"voice": "kal16"}, "s": {"voice": "bdl", "rate": 0.9, "slowRate": 0.6}})");
    const auto voices = loadVoices(folder / "v.json");
    // A slowRate of 0 means that the file gave none; slowed() then multiplies the rate by the
    // default factor, here 1.0 times kDefaultSlowFactor.
    EXPECT_EQ(voices.at("n"), (SpeakerVoice{"kal16", 1.0, 0}));
    EXPECT_DOUBLE_EQ(voices.at("n").slowed().rate, kDefaultSlowFactor);
    // With a slowRate of its own, slowed() makes that the rate and clears the field, so the result
    // describes a single take.
    EXPECT_EQ(voices.at("s").slowed(), (SpeakerVoice{"bdl", 0.6, 0}));
    // A missing file is an error and not an empty table.
    EXPECT_THROW(loadVoices(folder / "absent.json"), std::runtime_error);
}

}  // namespace
}  // namespace coursec
