#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/sdl/DeviceClock.h"
#include "platform/sdl/SoundDevice.h"
#include "platform/sdl/TickPacer.h"

namespace {

using std::chrono::nanoseconds;

// A device that takes blocks of `block` frames with callbacks early or late
// by up to `jitterMs`, its crystal off by `ppm`; the loop asks the clock when each
// tick falls due, `ahead` frames early, and records when it ran. Returns the
// tick intervals in ms, the largest distance between the estimate and the
// true count, and the ticks (after the first two seconds) that ran once the
// device had already mixed their frame, whose sounds start late.
struct PacedRun {
    std::vector<double> intervalsMs;
    double worstLagFrames = 0;
    int lateTicks = 0;
};

PacedRun runPaced(double seconds, int block, double jitterMs, double ppm, unsigned seed, std::int64_t ahead = 0) {
    constexpr int rate = 44100, perTick = 1470;
    const double deviceRate = rate * (1 + ppm * 1e-6);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> jitter(-jitterMs, jitterMs);
    sdl::DeviceClock clock(rate);
    sdl::TickPacer pacer(perTick, 0);
    PacedRun run;
    std::int64_t reported = 0;
    double nextBlockS = 0, nextJitterMs = jitter(random);
    nanoseconds reportedAt{};
    double lastTickMs = -1;
    for (double tMs = 0; tMs < seconds * 1000; tMs += 0.1) {
        const double tS = tMs / 1000;
        // The callback whose nominal time has come, taken late or early.
        while (nextBlockS * 1000 + nextJitterMs <= tMs) {
            reported += block;
            nextBlockS = double(reported) / deviceRate;
            nextJitterMs = jitter(random);
            reportedAt = nanoseconds(std::int64_t(tS * 1e9));
        }
        clock.observe(reported, reportedAt);
        const nanoseconds now(std::int64_t(tS * 1e9));
        if (clock.timeOf(pacer.nextDue() - ahead) > now) continue;
        const auto due = pacer.next(clock.framesAt(now) + ahead + 1);
        if (!due) continue;
        if (tS > 2 && reported > *due) ++run.lateTicks;
        if (lastTickMs >= 0) run.intervalsMs.push_back(tMs - lastTickMs);
        lastTickMs = tMs;
        if (tS > 2) run.worstLagFrames = std::max(run.worstLagFrames, std::abs(clock.framesAt(now) - tS * deviceRate));
    }
    return run;
}

TEST(DeviceClock, TicksComeEvenlyAndStayWithTheDeviceOverAnHour) {
    struct Case {
        int block;
        double jitterMs, ppm;
    };
    constexpr int course = sdl::SoundDevice::bufferFrames;
    for (const Case c : {Case{course, 0, 0}, Case{course, 3, 0}, Case{course, 3, 200}, Case{course, 3, -200},
                         Case{1024, 3, 200}, Case{4096, 3, 0}}) {
        const PacedRun run = runPaced(3600, c.block, c.jitterMs, c.ppm, 7);
        const std::string what = std::to_string(c.block) + "-frame blocks, jitter " + std::to_string(c.jitterMs) +
                                 " ms, " + std::to_string(c.ppm) + " ppm";
        ASSERT_GT(run.intervalsMs.size(), 100000u);
        const auto uneven = std::count_if(run.intervalsMs.begin(), run.intervalsMs.end(),
                                          [](double ms) { return std::abs(ms - 1000.0 / 30) > 2; });
        EXPECT_LT(double(uneven), 0.01 * double(run.intervalsMs.size())) << what;
        // Within about a block of the device after an hour: no drift.
        EXPECT_LT(run.worstLagFrames, 1.5 * c.block) << what;
    }
}

// The course runs each tick its lead (and 2 ms) ahead of its frame, so that
// what the tick makes heard is decoded before the block holding that frame
// is mixed. The estimate must not lag a device whose clock runs off the
// system's: by ±200 ppm (a sound card), or by 1 % (SDL's disk driver, which
// sleeps 46 ms per 46.4 ms block), where a lag of 16 blocks' worth of the
// difference once ate the whole lead and a sound starting late in a block
// lost its first samples.
TEST(DeviceClock, EveryTickComesBeforeTheDeviceMixesItsFrame) {
    constexpr int rate = 44100;
    constexpr std::int64_t ahead = std::int64_t(sdl::TickPacer::leadMilliseconds + 2) * rate / 1000;
    for (const double ppm : {0.0, 200.0, -200.0, 10'000.0, -10'000.0}) {
        const PacedRun run = runPaced(120, sdl::SoundDevice::bufferFrames, 3, ppm, 11, ahead);
        EXPECT_EQ(run.lateTicks, 0) << ppm << " ppm";
        EXPECT_LT(run.worstLagFrames, 1.5 * sdl::SoundDevice::bufferFrames) << ppm << " ppm";
    }
}

TEST(DeviceClock, StartsFromTheFirstReportAndResetsWhenTheDeviceStalls) {
    sdl::DeviceClock clock(44100);
    EXPECT_EQ(clock.framesAt(nanoseconds(5'000'000'000)), 0);
    clock.observe(44100, nanoseconds(1'000'000'000));
    EXPECT_EQ(clock.framesAt(nanoseconds(2'000'000'000)), 88200);
    EXPECT_EQ(clock.timeOf(88200), nanoseconds(2'000'000'000));
    // The device stood still for a second: the estimate waits for it.
    clock.observe(45124, nanoseconds(3'000'000'000));
    EXPECT_EQ(clock.framesAt(nanoseconds(3'000'000'000)), 45124);
}

}  // namespace
