// The parts of the screen side that are plain arithmetic and tables: where
// the design area lands, when ticks fall due, key names, which addresses go
// to the browser, and what the microphone settings do to samples.

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/ContentFit.h"
#include "platform/sdl/KeyNames.h"
#include "platform/sdl/SdlMicrophone.h"
#include "platform/sdl/TickPacer.h"
#include "platform/services/WebAddress.h"

namespace {

using render::FitRect;
using services::Alignment;
using services::ScaleMode;

// One row of the placement table. The target size and the expected rectangle are in pixels;
// pixelsPerPoint matters to the no-scale rows, where one design pixel covers that many pixels each
// way.
struct FitCase {
    const char* name;
    ScaleMode mode;
    Alignment align;
    double targetW, targetH, pixelsPerPoint;
    FitRect expected;
};

// googletest finds this by argument-dependent lookup, so a failing row is reported by its name
// rather than as a dump of the struct's bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class ContentFitTest : public ::testing::TestWithParam<FitCase> {};

// Runs once per row below, with a fresh ContentFit each time so that no mode or alignment carries
// over from another row.
TEST_P(ContentFitTest, PlacesTheDesignArea) {
    const FitCase c = GetParam();
    render::ContentFit fit(1280, 800);
    fit.setScaleMode(c.mode);
    fit.setAlignment(c.align);
    const FitRect r = fit.rect({c.targetW, c.targetH, c.pixelsPerPoint});
    // Compared to within a few units in the last place: a scale such as 1080 / 800 = 1.35 has no
    // exact binary form.
    EXPECT_DOUBLE_EQ(r.x, c.expected.x);
    EXPECT_DOUBLE_EQ(r.y, c.expected.y);
    EXPECT_DOUBLE_EQ(r.width, c.expected.width);
    EXPECT_DOUBLE_EQ(r.height, c.expected.height);
}

// The last argument turns each row's name into the test's name, so names must be unique and hold
// only letters and digits. In the high-DPI row 1280 × 800 doubles to 2560 × 1600, and the bottom
// right corner leaves 3840 - 2560 = 1280 and 2160 - 1600 = 560 before it.
INSTANTIATE_TEST_SUITE_P(
    ScaleModes, ContentFitTest,
    ::testing::Values(
        // Exact fit stretches each way on its own and ignores alignment.
        FitCase{"ExactFitWide", ScaleMode::ExactFit, Alignment::TopLeft, 1920, 1080, 1, {0, 0, 1920, 1080}},
        FitCase{
            "ExactFitIgnoresAlignment", ScaleMode::ExactFit, Alignment::BottomRight, 1000, 1000, 2, {0, 0, 1000, 1000}},
        // Show all keeps the aspect: 1920 × 1080 holds 1728 × 1080.
        FitCase{"ShowAllTopLeft", ScaleMode::ShowAll, Alignment::TopLeft, 1920, 1080, 1, {0, 0, 1728, 1080}},
        FitCase{"ShowAllCentred", ScaleMode::ShowAll, Alignment::Center, 1920, 1080, 1, {96, 0, 1728, 1080}},
        FitCase{"ShowAllRight", ScaleMode::ShowAll, Alignment::Right, 1920, 1080, 1, {192, 0, 1728, 1080}},
        FitCase{"ShowAllBottom", ScaleMode::ShowAll, Alignment::Bottom, 1280, 1280, 1, {0, 480, 1280, 800}},
        // No border fills and crops: 1920 wide makes 1200 high, 120 off each end centred.
        FitCase{"NoBorderCentred", ScaleMode::NoBorder, Alignment::Center, 1920, 1080, 1, {0, -60, 1920, 1200}},
        FitCase{"NoBorderTopLeft", ScaleMode::NoBorder, Alignment::TopLeft, 1920, 1080, 1, {0, 0, 1920, 1200}},
        // No scale shows one design pixel per window unit, however many pixels that is.
        FitCase{"NoScale", ScaleMode::NoScale, Alignment::TopLeft, 1920, 1080, 1, {0, 0, 1280, 800}},
        FitCase{"NoScaleHighDpiBottomRight",
                ScaleMode::NoScale,
                Alignment::BottomRight,
                3840,
                2160,
                2,
                {1280, 560, 2560, 1600}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// The first two mappings set no mode, so they also rely on exact fit being what a new ContentFit
// starts with.
TEST(ContentFit, MapsWindowPointsBackToDesignSpace) {
    render::ContentFit fit(1280, 800);
    // A high-DPI window: 960 × 600 points, 1920 × 1200 pixels.
    const render::FitTarget target{1920, 1200, 2};
    // The point is scaled to pixels first: (480, 300) becomes (960, 600), half of the target each
    // way, hence the middle of the design.
    render::Point p = fit.toDesign(target, {480, 300});
    EXPECT_DOUBLE_EQ(p.x, 640);
    EXPECT_DOUBLE_EQ(p.y, 400);
    // Exact fit on a differently shaped window stretches each axis alone.
    p = fit.toDesign({2560, 800, 1}, {2560, 400});
    EXPECT_DOUBLE_EQ(p.x, 1280);
    EXPECT_DOUBLE_EQ(p.y, 400);
    // Letterboxed: the bars lie outside the design area.
    fit.setScaleMode(ScaleMode::ShowAll);
    fit.setAlignment(Alignment::Center);
    // The picture is 1728 × 1080 with 96-pixel bars, so (96, 0) is its top left corner.
    p = fit.toDesign({1920, 1080, 1}, {96, 0});
    EXPECT_DOUBLE_EQ(p.x, 0);
    EXPECT_DOUBLE_EQ(p.y, 0);
    p = fit.toDesign({1920, 1080, 1}, {50, 540});
    // Points in a bar are not clamped to the edge: (50 - 96) / 1.35 is about -34.
    EXPECT_LT(p.x, 0);
}

// The pacer starts at frame 1000, so the first tick falls due a whole period later, at 2470, and
// that frame itself counts as due.
TEST(TickPacer, OneTickEveryFramesPerTickWithItsDueFrame) {
    sdl::TickPacer pacer(1470, 1000);
    EXPECT_FALSE(pacer.next(1000));
    EXPECT_FALSE(pacer.next(2469));
    EXPECT_EQ(pacer.framesUntilNext(2469), 1);
    EXPECT_EQ(pacer.next(2470), 2470);
    // Taking a tick uses it up; asking again at the same time yields nothing, which is what ends a
    // caller's loop.
    EXPECT_FALSE(pacer.next(2470));
    // A device buffer that spans two tick boundaries gives both, each with
    // its own due frame.
    EXPECT_EQ(pacer.next(2470 + 2 * 1470 + 5), 2470 + 1470);
    EXPECT_EQ(pacer.next(2470 + 2 * 1470 + 5), 2470 + 2 * 1470);
    EXPECT_FALSE(pacer.next(2470 + 2 * 1470 + 5));
    // The tick after 5410 is due at 6880, and the clock stands at 5415.
    EXPECT_EQ(pacer.framesUntilNext(2470 + 2 * 1470 + 5), 1465);
    EXPECT_EQ(pacer.ticksDropped(), 0);
}

// One minute holds 1800 periods of 1470 frames. The three bounds on the due frame leave just one
// value, 2646000, the latest boundary passed, so later ticks stay on the old grid instead of
// restarting from now.
TEST(TickPacer, DropsALongBacklogButKeepsThePhase) {
    sdl::TickPacer pacer(1470, 0, 15);
    // The machine slept for a minute.
    const std::int64_t now = 60 * 44100 + 100;
    const auto due = pacer.next(now);
    ASSERT_TRUE(due);
    EXPECT_EQ(*due % 1470, 0);
    EXPECT_LE(*due, now);
    EXPECT_GT(*due, now - 1470);
    EXPECT_GT(pacer.ticksDropped(), 1700);
    EXPECT_FALSE(pacer.next(now));
}

TEST(TickPacer, ABacklogWithinTheLimitIsPlayedOut) {
    sdl::TickPacer pacer(1470, 0, 15);
    // Ten ticks are under the limit of 15. The tenth is due exactly at the time asked for, so it
    // is counted too.
    int ticks = 0;
    while (pacer.next(10 * 1470)) ++ticks;
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(pacer.ticksDropped(), 0);
}

TEST(KeyNames, NamesKeysAsHandlersAndScriptsDo) {
    // Return and keypad enter have separate names, as do back and escape, so a handler can tell
    // them apart.
    const std::vector<std::pair<SDL_Keycode, std::string>> cases = {
        {SDLK_AC_BACK, "back"},
        {SDLK_ESCAPE, "escape"},
        {SDLK_SPACE, "space"},
        {SDLK_a, "a"},
        {SDLK_z, "z"},
        {SDLK_LEFT, "left"},
        {SDLK_RETURN, "return"},
        {SDLK_BACKSPACE, "backspace"},
        {SDLK_KP_ENTER, "keypad-enter"},
        {SDLK_1, "1"},
    };
    for (const auto& [key, name] : cases) EXPECT_EQ(sdl::keyName(key), name) << "key " << key;
}

TEST(WebAddress, OnlyHttpAndHttpsWithAHostGoToTheBrowser) {
    // The scheme matches in any letter case, a host must follow the slashes, and white space is
    // refused wherever it stands, even in front.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.org/", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/page?q=1#top", true},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
        {"example.org", false},
        {"", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n", false},
        {" https://example.org/", false},
    };
    for (const auto& [url, ok] : cases) EXPECT_EQ(services::isWebAddress(url), ok) << url;
}

TEST(CapturedBlock, GainIsAFactorOfGainOverFiftyClampedToFullScale) {
    // The block is changed in place, so each call works on the result of the one before: at gain
    // 100 the factor is 2, and 0.6 becomes 1.2, cut to 1.
    std::vector<float> block = {0.1f, -0.25f, 0.6f};
    EXPECT_TRUE(sdl::shapeCapturedBlock(block, 50, 0));
    EXPECT_EQ(block, (std::vector<float>{0.1f, -0.25f, 0.6f}));
    EXPECT_TRUE(sdl::shapeCapturedBlock(block, 100, 0));
    EXPECT_FLOAT_EQ(block[0], 0.2f);
    EXPECT_FLOAT_EQ(block[1], -0.5f);
    EXPECT_FLOAT_EQ(block[2], 1.0f);
    // Gain 0 mutes the samples, yet the block is still delivered because the silence level is 0.
    EXPECT_TRUE(sdl::shapeCapturedBlock(block, 0, 0));
    EXPECT_EQ(block, (std::vector<float>{0, 0, 0}));
}

TEST(CapturedBlock, SilenceLevelZeroDeliversEverythingAboveZeroDropsQuietBlocks) {
    std::vector<float> silent(64, 0.0f);
    EXPECT_TRUE(sdl::shapeCapturedBlock(silent, 50, 0));
    std::vector<float> quiet(64, 0.05f);
    EXPECT_FALSE(sdl::shapeCapturedBlock(quiet, 50, 10));
    std::vector<float> loud(64, 0.05f);
    // One sample in 64 is enough to let the block through, though the average barely moves, and
    // its sign does not matter.
    loud[10] = -0.2f;
    EXPECT_TRUE(sdl::shapeCapturedBlock(loud, 50, 10));
}

TEST(CapturedBlock, RateSettingsInKiloHertzAsThePlatformNamesThem) {
    // A table, not a multiplication by 1000: 11 means 11025 and 5 means 5512. The setting 0 gives
    // 44100.
    const std::vector<std::pair<int, int>> cases = {{5, 5512},   {8, 8000},   {11, 11025}, {16, 16000},
                                                    {22, 22050}, {44, 44100}, {48, 48000}, {0, 44100}};
    for (const auto& [k, hz] : cases) EXPECT_EQ(sdl::captureSampleRate(k), hz) << k;
}

}  // namespace
