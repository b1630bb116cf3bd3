// Timeline sound: each heard span plays from the sample that belongs to the
// clip's frame, goes on seamlessly while the clip plays, falls silent at once
// when it does not, and stays in step with the device's clock.

#include <chrono>
#include <fstream>
#include <functional>

#include "tests/audio/MixerRig.h"

namespace audiotest {
namespace {

constexpr int spanFirst = 10, spanLast = 40;

class TimelineSound : public ::testing::Test {
protected:
    void SetUp() override {
        // Longer than its span, so that leaving the span is audible as a cut.
        tone = rig.addSound("rise", sweep(40 * perFrame, 0.5f, 200, 3000));
        rig.lay(tone, spanFirst, spanLast);
        rig.begin();
    }
    const std::vector<float>& ref() const { return rig.reference(tone); }

    MixerRig rig;
    int tone = -1;
};

TEST_F(TimelineSound, GoToIsHeardFromTheSampleOfItsFrame) {
    struct Case {
        const char* name;
        int playingFrom;  // 0: nothing plays before the go-to
    };
    for (const Case c :
         {Case{"from silence", 0}, Case{"forwards while playing", 12}, Case{"backwards while playing", 33}}) {
        SCOPED_TRACE(c.name);
        rig.begin();
        if (c.playingFrom) {
            rig.root().gotoAndPlay(c.playingFrom);
            rig.hear();
            rig.playLikeDevice(3);
        }
        const std::int64_t before = rig.mixer().framesPlayed();
        rig.root().gotoAndPlay(25);
        rig.hear();
        rig.mixer().pump();
        const auto out = rig.render(2 * perFrame);
        EXPECT_TRUE(framesAre(out, 0, 2 * perFrame, soundFrom(ref(), (25 - spanFirst) * perFrame)));
        EXPECT_EQ(rig.mixer().framesPlayed(), before + 2 * perFrame);
        // A go-to seeks the voice's own decoder rather than opening another.
        EXPECT_EQ(rig.mixer().openDecoders(), 1);
    }
}

TEST_F(TimelineSound, PlaysOnSeamlesslyAcrossTicksAndStopsAtTheSpanEnd) {
    rig.root().gotoAndPlay(spanFirst);
    rig.hear(0);
    rig.mixer().pump();
    const auto out = rig.playLikeDevice(spanLast - spanFirst + 5);
    const std::size_t spanSamples = std::size_t(spanLast - spanFirst + 1) * perFrame;
    // Every sample once, in order: a gap or a repeat anywhere shifts the rest.
    EXPECT_TRUE(framesAre(out, 0, spanSamples, soundFrom(ref(), 0)));
    // The sound goes on past the span, the voice must not.
    ASSERT_GT(std::fabs(ref()[spanSamples + 100]), 0.01f);
    EXPECT_TRUE(framesAre(out, spanSamples, 4 * perFrame, silence()));
}

TEST_F(TimelineSound, SilentAtOnceWhenNotHeard) {
    struct Case {
        const char* name;
        std::function<void(clips::ClipHandle)> act;
    };
    const Case cases[] = {
        {"stop", [](clips::ClipHandle c) { c.stop(); }},
        {"stop by a go-to inside the span", [](clips::ClipHandle c) { c.gotoAndStop(20); }},
        {"go-to past the span", [](clips::ClipHandle c) { c.gotoAndPlay(spanLast + 5); }},
        {"go-to before the span", [](clips::ClipHandle c) { c.gotoAndPlay(3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.begin();
        rig.root().gotoAndPlay(12);
        rig.hear();
        rig.playLikeDevice(3);
        c.act(rig.root());
        rig.hear();
        // No decoding in between: silence must not wait for the decoder.
        EXPECT_TRUE(framesAre(rig.render(perFrame), 0, perFrame, silence()));
        rig.mixer().pump();
        EXPECT_EQ(rig.mixer().openDecoders(), 0) << "a silent voice keeps its decoder";
    }
}

TEST_F(TimelineSound, StaysInStepWhenDecodingFallsBehind) {
    rig.root().gotoAndPlay(spanFirst);
    rig.hear(0);
    // The device plays before the decoder gets to the new voice: those
    // samples were due and are skipped, not played late.
    EXPECT_TRUE(framesAre(rig.render(3000), 0, 3000, silence()));
    rig.mixer().pump();
    EXPECT_TRUE(framesAre(rig.render(1000), 0, 1000, soundFrom(ref(), 3000)));

    // Starve the voice for longer than its buffer holds, ticking on.
    const std::int64_t start = rig.mixer().framesPlayed();
    const auto starved = rig.playLikeDevice(15, /*decode=*/false);
    // It played its buffer, then went quiet rather than stalling the clock.
    EXPECT_TRUE(framesAre(starved, 0, 4000, soundFrom(ref(), std::size_t(start))));
    EXPECT_TRUE(framesAre(starved, starved.size() / 2 - 1000, 1000, silence()));
    rig.mixer().pump();
    const std::int64_t now = rig.mixer().framesPlayed();
    EXPECT_TRUE(framesAre(rig.render(perFrame), 0, perFrame, soundFrom(ref(), std::size_t(now))));
}

TEST_F(TimelineSound, HeardFromAFrameAlreadyPlayedSkipsWhatWasDue) {
    // The main loop ran the tick late: the list holds from a frame count the
    // device has passed, and the voice starts where it would stand by now.
    rig.render(5000);
    rig.root().gotoAndPlay(spanFirst);
    rig.hear(4000);
    rig.mixer().pump();
    EXPECT_TRUE(framesAre(rig.render(perFrame), 0, perFrame, soundFrom(ref(), 1000)));
}

// A long sound (the music) gets one of the long rings: it plays every
// sample in order through the ring's wrap, and while it plays alone the
// decoder may sleep over a second longer than with any short sound;
// with nothing left to decode it need not wake at all.
TEST(TimelineRings, ALongSoundPlaysWholeThroughItsLongRingAndLetsTheDecoderSleepLonger) {
    using std::chrono::microseconds;
    MixerRig rig(100);
    const int music = rig.addSound("long", sweep(std::size_t(audio::TimelineVoices::longSoundSamples) + 4410, 0.5f, 200, 3000));
    const int speech = rig.addSound("short", sweep(20 * perFrame, 0.5f, 300, 2000));
    rig.lay(music, 1, 100);
    rig.lay(speech, 30, 49);
    rig.begin();
    const auto halfRing = [](std::size_t samples) { return microseconds(std::int64_t(samples) / 2 * 1'000'000 / 44100); };

    rig.root().play();
    rig.hear(0);
    EXPECT_EQ(rig.mixer().pump(), halfRing(audio::TimelineVoices::longBufferSamples)) << "the long sound alone";
    auto out = rig.playLikeDevice(29);
    EXPECT_EQ(rig.mixer().pump(), halfRing(audio::TimelineVoices::bufferSamples)) << "a short sound with it";
    const auto more = rig.playLikeDevice(70);
    out.insert(out.end(), more.begin(), more.end());
    // 99 frames: longer than the long ring, so it has wrapped.
    ASSERT_GT(99 * perFrame, std::int64_t(audio::TimelineVoices::longBufferSamples));
    EXPECT_TRUE(framesAre(out, 0, std::size_t(28 * perFrame), soundFrom(rig.reference(music), 0)));
    EXPECT_TRUE(framesAre(out, std::size_t(49 * perFrame), std::size_t(50 * perFrame),
                          soundFrom(rig.reference(music), std::size_t(49 * perFrame))))
        << "after the short sound, past the ring's wrap";

    rig.root().stop();
    rig.hear();
    rig.render(2048);
    rig.mixer().pump();
    rig.render(2048);
    EXPECT_EQ(rig.mixer().pump(), std::nullopt) << "nothing left to decode";
}

TEST(TimelineMix, SoundsHeardTogetherAreSummedAndClamped) {
    struct Case {
        const char* name;
        float first, second;
    };
    for (const Case c : {Case{"quiet", 0.4f, 0.3f}, Case{"loud enough to clip", 0.8f, 0.8f}}) {
        SCOPED_TRACE(c.name);
        MixerRig rig;
        const int a = rig.addSound("a", sweep(31 * perFrame, c.first, 300, 2000));
        const int b = rig.addSound("b", sweep(31 * perFrame, c.second, 300, 2000));
        rig.lay(a, 10, 40);
        rig.lay(b, 20, 50);
        rig.begin();
        rig.root().gotoAndPlay(25);
        rig.hear();
        rig.mixer().pump();
        const auto out = rig.render(2 * perFrame);
        const auto& ra = rig.reference(a);
        const auto& rb = rig.reference(b);
        const auto mixed = [&](std::size_t i) {
            return std::clamp(ra[15 * perFrame + i] + rb[5 * perFrame + i], -1.0f, 1.0f);
        };
        EXPECT_TRUE(framesAre(out, 0, 2 * perFrame, mixed));
        if (c.first + c.second > 1) {
            EXPECT_EQ(*std::max_element(out.begin(), out.end()), 1.0f);
        }
    }
}

TEST(TimelineTrouble, UnplayableSoundsStaySilentAndAreNamed) {
    MixerRig rig;
    const auto garbage = scratchFolder() / "garbage.ogg";
    std::ofstream(garbage) << "not a sound at all";
    const auto slow = scratchFolder() / "slow.ogg";
    writeOgg(slow, sweep(22050, 0.5f, 200, 400), 22050);
    const int missing = rig.addSoundFile("gone", (scratchFolder() / "gone.ogg").string(), 44100);
    const int notVorbis = rig.addSoundFile("junk", garbage.string(), 44100);
    const int wrongRate = rig.addSoundFile("slow", slow.string(), 22050);
    const int shortOne = rig.addSound("short", sweep(2 * perFrame, 0.5f, 200, 400));
    for (int s : {missing, notVorbis, wrongRate}) rig.lay(s, 1, 20);
    rig.lay(shortOne, 1, 20);  // the span outlasts its sound
    rig.begin();

    testing::internal::CaptureStderr();
    rig.root().gotoAndPlay(10);
    rig.hear();
    rig.mixer().pump();
    // A sound index the library does not have.
    rig.mixer().update({clips::HeardSound{rig.root().id(), 99, 10, 0}});
    rig.mixer().pump();
    const auto out = rig.render(perFrame);
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(framesAre(out, 0, perFrame, silence()));
    EXPECT_NE(said.find("\"gone\" (" + (scratchFolder() / "gone.ogg").string() + ") cannot be opened"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("\"junk\" (" + garbage.string() + ") is not Ogg Vorbis"), std::string::npos) << said;
    EXPECT_NE(said.find("\"slow\" (" + slow.string() + ") is 22050 Hz"), std::string::npos) << said;
    EXPECT_NE(said.find("asks for sound 99"), std::string::npos) << said;
    EXPECT_EQ(said.find("short"), std::string::npos) << "a span longer than its sound is no error: " << said;
}

}  // namespace
}  // namespace audiotest
