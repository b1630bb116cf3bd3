// The spoken conversation of the real course on its four tracks.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <sstream>

#include "CourseFixture.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "tools/coursec/audio/Levels.h"
#include "tools/coursec/audio/SpeechBatch.h"
#include "tools/coursec/audio/VoiceTable.h"
#include "tools/coursec/builders/ConversationTracks.h"

namespace coursec::test {
namespace {

namespace L = content::layout;
namespace fs = std::filesystem;
using conversation::sampleOfFrame;
using conversation::tailSamples;

// Counts whitespace-separated tokens, so punctuation attached to a word adds nothing: "Guten Tag,
// Peter" gives 3, and an empty text gives 0. The duration limits below scale with this number.
int words(const std::string& text) {
    std::istringstream in(text);
    int n = 0;
    for (std::string w; in >> w;) ++n;
    return n;
}

TEST(ConversationTracks, EachPageHasItsLabelOnItsTrackAndNowhereElse) {
    const auto& lib = wholeConversation();
    for (int page = 1; page <= L::strip::pages; ++page) {
        const int track = L::trackOfPage(page);
        for (int t = 0; t < 4; ++t) {
            const auto& symbol = symbolNamed(lib, content::names::tracks[std::size_t(t)]);
            // Comparing has_value() with t == track checks both directions in one line: the label
            // must exist on the page's own track and must be absent from the other three.
            EXPECT_EQ(symbol.frameOfLabel(L::sentenceLabel(page)).has_value(), t == track) << "page " << page;
        }
        EXPECT_EQ(realCourse().page(page).speaker, L::speakerOfPage(page)) << "page " << page;
    }
}

TEST(ConversationTracks, CueCountsRestFrameAndOneSoundFromFrameTwoToTheLastCue) {
    const auto& lib = wholeConversation();
    for (int t = 0; t < 4; ++t) {
        const auto& track = symbolNamed(lib, content::names::tracks[std::size_t(t)]);
        SCOPED_TRACE(track.name);
        const std::vector<int>* cues = track.marked(L::cueMark);
        // An assertion that ends the test, because the pointer is dereferenced from the next line
        // on.
        ASSERT_NE(cues, nullptr);
        EXPECT_EQ(int(cues->size()), L::tracks[std::size_t(t)].cueFrames);
        EXPECT_EQ(std::count(cues->begin(), cues->end(), 1), 0) << "frame 1 is the rest frame, not a cue";
        EXPECT_EQ(track.labelOn(1), nullptr);
        // The track ends on its last cue, so no frames trail behind it.
        EXPECT_EQ(track.frameCount, *std::max_element(cues->begin(), cues->end()));
        EXPECT_EQ(int(track.labels.size()),
                  L::tracks[std::size_t(t)].lastPage - L::tracks[std::size_t(t)].firstPage + 1);
        ASSERT_EQ(track.sounds.size(), 1u);
        EXPECT_EQ(track.sounds[0].firstFrame, 2);
        EXPECT_EQ(track.sounds[0].lastFrame, track.frameCount);
        // The sound is as long as the start of the frame one past the end, so it fills the last
        // frame completely.
        EXPECT_EQ(lib.sounds[std::size_t(track.sounds[0].sound)].sampleCount, sampleOfFrame(track.frameCount + 1));
        // Tracks 1–3 open with their spoken opening; track 4 with a sentence.
        const int first = *track.frameOfLabel(L::sentenceLabel(L::tracks[std::size_t(t)].firstPage));
        // On the first three tracks exactly one cue comes before the first sentence, the one that
        // closes the opening, and the sentence starts on the next frame. An opening cue on frame
        // 40 would put the first label on 41. On the fourth track the label sits on frame 2, where
        // the sound itself starts.
        if (t < 3) {
            EXPECT_EQ(std::count_if(cues->begin(), cues->end(), [&](int c) { return c < first; }), 1);
            EXPECT_EQ(first, *std::min_element(cues->begin(), cues->end()) + 1);
        } else {
            EXPECT_EQ(first, 2);
        }
    }
}

// The first cue frame after each label closes that sentence, where its
// speech and the short tail end, and the next sentence starts right after.
TEST(ConversationTracks, EverySentenceEndsOnTheFirstCueAfterItsLabel) {
    const auto& lib = wholeConversation();
    const auto& speech = realSpeech();
    for (int page = 1; page <= L::strip::pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const int t = L::trackOfPage(page);
        const auto& track = symbolNamed(lib, content::names::tracks[std::size_t(t)]);
        // Copied so that it can be sorted: the binary search below needs ascending order, and the
        // library is shared and const.
        std::vector<int> cues = *track.marked(L::cueMark);
        std::sort(cues.begin(), cues.end());
        const int label = *track.frameOfLabel(L::sentenceLabel(page));
        // upper_bound looks for a cue strictly after the label, so a cue on the label frame itself
        // would not count as the sentence's end.
        const int cue = *std::upper_bound(cues.begin(), cues.end(), label);
        const std::int64_t ends = sampleOfFrame(label) + std::int64_t(speech.pages[std::size_t(page - 1)].size());
        // Together the two limits say that the cue is the first frame to start at or after the end
        // of speech plus tail. If frames were 1000 samples long and speech and tail ended at
        // sample 62300, the cue would have to start at 63000: not earlier, which would cut the
        // tail, and not a whole frame later.
        EXPECT_GE(sampleOfFrame(cue), ends + tailSamples);
        EXPECT_LT(sampleOfFrame(cue), ends + tailSamples + conversation::samplesPerFrame);
        if (page < L::tracks[std::size_t(t)].lastPage)
            EXPECT_EQ(*track.frameOfLabel(L::sentenceLabel(page + 1)), cue + 1);
        else EXPECT_EQ(cue, track.frameCount);
    }
}

// What each track's sound holds at each sentence's label frame is exactly
// that sentence, and it sounds like speech of a sane length.
TEST(ConversationTracks, EachSentenceIsSpeechPlacedAtItsLabelsSample) {
    const auto& speech = realSpeech();
    for (int t = 0; t < 4; ++t) {
        // Lays the track out again from the same speech that the built library used, which gives
        // the sample offsets that the finished symbol doesn't carry. Stretch i is the placement of
        // part i, so one index serves both lists.
        const auto parts = conversation::trackParts(t, speech);
        const auto layout = conversation::layTrack("check", parts);
        const auto& track = symbolNamed(wholeConversation(), content::names::tracks[std::size_t(t)]);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const auto& s = layout.stretches[i];
            SCOPED_TRACE("track " + std::to_string(t + 1) + ", page " + std::to_string(s.page));
            // Page 0 stands for the track's spoken opening, which has no sentence label; its text
            // comes from trackOpenings instead.
            if (s.page) {
                EXPECT_EQ(track.frameOfLabel(L::sentenceLabel(s.page)), s.startFrame);
            }
            const std::span<const float> placed(layout.samples.data() + s.offset, std::size_t(s.length));
            // Exact float equality is intended: placing a sentence may not scale, fade or mix its
            // samples.
            EXPECT_TRUE(std::equal(placed.begin(), placed.end(), parts[i].speech.begin()));
            const std::string text =
                s.page ? realCourse().page(s.page).text : realCourse().trackOpenings[std::size_t(t)];
            const double seconds = double(s.length) / 44100;
            const int n = words(text);
            EXPECT_GT(activeRmsDbfs(placed), -30);
            EXPECT_GT(rmsDbfs(placed), -45);
            // The limits grow with the word count: ten words must last between 1.4 and 10 seconds.
            EXPECT_GE(seconds, 0.2 + 0.12 * n) << text;
            EXPECT_LE(seconds, 1.0 + 0.9 * n) << text;
        }
        // Between sentences the track is silent.
        for (std::size_t i = 0; i + 1 < layout.stretches.size(); ++i) {
            const auto from = layout.stretches[i].offset + layout.stretches[i].length;
            const auto to = layout.stretches[i + 1].offset;
            EXPECT_TRUE(std::all_of(layout.samples.begin() + from, layout.samples.begin() + to,
                                    [](float v) { return v == 0.0f; }));
        }
    }
}

// Every sentence's slow take: speech of a sane length for its words, as
// loud as the normal take, and longer than it by about the ratio of the
// speaker's rates (the engine slows its timing; the pauses grow with it).
TEST(ConversationSlowTakes, EachIsTheSentenceSpokenSlowerAtTheSameLevel) {
    const auto& speech = realSpeech();
    const auto voices = loadVoices(realCourse().folder / "voices.json");
    // Must hold before the loop, which uses one page index for both lists.
    ASSERT_EQ(speech.slowPages.size(), speech.pages.size());
    for (int page = 1; page <= L::strip::pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const auto& slow = speech.slowPages[std::size_t(page - 1)];
        const auto& normal = speech.pages[std::size_t(page - 1)];
        const std::string& text = realCourse().page(page).text;
        const SpeakerVoice& voice = voices.at(realCourse().page(page).speaker);
        const double seconds = double(slow.size()) / 44100;
        const int n = words(text);
        EXPECT_NEAR(activeRmsDbfs(slow), activeRmsDbfs(normal), 1.0);
        EXPECT_GT(rmsDbfs(slow), -45);
        // Wider than the limits for the normal take: ten words may last from 1.9 to 13.5 seconds.
        EXPECT_GE(seconds, 0.3 + 0.16 * n) << text;
        EXPECT_LE(seconds, 1.5 + 1.2 * n) << text;
        // A tenth of a second at each end, 8820 samples in all, is taken as padding that doesn't
        // stretch. Left in, it would pull the ratio towards 1, most strongly for short sentences.
        const double pad = 2 * 0.1 * 44100;
        const double ratio = (double(slow.size()) - pad) / (double(normal.size()) - pad);
        const double expected = voice.rate / voice.slowed().rate;
        // The limits scale the expected slowdown, not the whole ratio. With an expected ratio of
        // 1.25 the measured one must lie between 1.125 and 1.4.
        EXPECT_GT(ratio, 1 + (expected - 1) * 0.5) << text;
        EXPECT_LT(ratio, 1 + (expected - 1) * 1.6) << text;
    }
}

// ---- recordings and voices, on a copy of the course ------------------------

class CourseCopy : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests that run at the same time out of each other's
        // folders. Removing the folder first clears what an aborted run with the same id may have
        // left.
        folder_ = fs::temp_directory_path() / ("coursec_conversation_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::copy(COURSE_FOLDER, folder_, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(folder_); }
    // Loads afresh on every call, so a test sees the edits it has made to the folder so far.
    CourseData course() const { return loadCourse(folder_); }
    fs::path folder_;
};

// Writes a mono 16-bit PCM file with a 44-byte header. Numbers go out as they lie in memory, which
// matches the format's byte order on little-endian machines.
void writeWav(const fs::path& path, const std::vector<std::int16_t>& samples, int rate) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = std::uint32_t(samples.size() * 2);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the sample data.
    out.write("RIFF", 4), u32(36 + bytes), out.write("WAVE", 4);
    out.write("fmt ", 4), u32(16), u16(1), u16(1), u32(std::uint32_t(rate)), u32(std::uint32_t(rate * 2)), u16(2),
        u16(16);
    out.write("data", 4), u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(bytes));
}

// Two seconds with a 220 Hz tone from 0.1 to 1.8 seconds and zeros around it; the comparison
// yields 0 or 1 as a factor. At 22050 Hz the tone lies between samples 2205 and 39690.
std::vector<std::int16_t> toneWithSilence(int rate) {
    std::vector<std::int16_t> tone(std::size_t(rate) * 2);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = std::int16_t(8000 * std::sin(2 * std::numbers::pi * 220 * double(i) / rate) *
                               (i > std::size_t(rate) / 10 && i < std::size_t(rate) * 18 / 10));
    return tone;
}

// Sentence 5 recorded at normal speed only, sentence 9 also slowly.
TEST_F(CourseCopy, RecordingsReplaceTheirSentencesAndTheirSlowTakes) {
    fs::create_directories(folder_ / "recordings");
    const fs::path wav = conversation::recordingOf(folder_, 5);
    writeWav(wav, toneWithSilence(22050), 22050);
    const fs::path nine = conversation::recordingOf(folder_, 9);
    const fs::path nineSlow = conversation::slowRecordingOf(folder_, 9);
    EXPECT_EQ(nineSlow.filename(), "s9.slow.wav");
    writeWav(nine, toneWithSilence(44100), 44100);
    writeWav(nineSlow, toneWithSilence(16000), 16000);

    // Fetched before the course copy is spoken: realSpeech() holds the cache lock while it works,
    // and the call below takes none.
    const auto& ordinary = realSpeech();
    const auto speech = conversation::speakConversation(course(), speechOptions());
    // Three files give four recorded takes: both takes of sentence 9, the normal one of sentence
    // 5, and its slow one, derived from the same recording.
    EXPECT_EQ(speech.stats.recorded, 4u);
    EXPECT_EQ(speech.pages[4], recordedSpeech(wav));
    EXPECT_NE(speech.pages[4], ordinary.pages[4]);
    // The neighbours of sentence 5 must stay as synthesised, which would expose a page number used
    // as an index without subtracting 1.
    EXPECT_EQ(speech.pages[3], ordinary.pages[3]);
    EXPECT_EQ(speech.pages[5], ordinary.pages[5]);
    EXPECT_EQ(speech.slowPages[3], ordinary.slowPages[3]);

    // Without a slow recording, the recording itself is slowed as much as
    // the speaker's voice would be.
    const SpeakerVoice voice = loadVoices(folder_ / "voices.json").at(course().page(5).speaker);
    const double stretch = voice.rate / voice.slowed().rate;
    EXPECT_EQ(speech.slowPages[4], recordedSpeech(wav, stretch));
    // 8820 samples are the same fixed padding as in the slow-take test, removed so that only the
    // stretched part is compared.
    EXPECT_NEAR(double(speech.slowPages[4].size() - 8820) / double(speech.pages[4].size() - 8820), stretch, 0.05);
    EXPECT_EQ(speech.slowPages[8], recordedSpeech(nineSlow));
}

TEST_F(CourseCopy, ASpeakerWithoutAVoiceIsNamed) {
    std::ifstream in(folder_ / "voices.json");
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::string voices = text.str();
    const auto at = voices.find("\"l3man2\"");
    ASSERT_NE(at, std::string::npos);
    // Eight characters are the six of the name plus both quotes. Only the key changes, so the file
    // remains valid JSON while the speaker l3man2 has no entry.
    voices.replace(at, 8, "\"l3man9\"");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // course() and the voices are read.
    std::ofstream(folder_ / "voices.json") << voices;
    try {
        conversation::speakConversation(course(), speechOptions());
        FAIL() << "a sentence was spoken without its speaker's voice";
    } catch (const std::runtime_error& e) {
        // The message has to name both the speaker and the file to edit.
        EXPECT_NE(std::string(e.what()).find("l3man2"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("voices.json"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace coursec::test
