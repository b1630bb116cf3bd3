#pragma once
// The sound device's position as a smooth function of the monotonic clock.
// The device's count moves in whole blocks (46 ms at 2,048 frames) and its
// callbacks come a little early or late; ticks taken from the count itself
// would follow that step pattern and judder. The estimate runs at the
// nominal rate from an anchor that each fresh report of the count nudges a
// small part of the way toward it: single blocks do not shake the ticks,
// while the estimate never wanders off the device (a slower or faster
// device clock only leaves a small, constant lag). A report far off the
// estimate (the device stalled, a new device took over) resets it. The rate
// follows the device too, slowly: a device whose clock runs off the system's
// (by a few hundred ppm for a sound card, by 1 % for SDL's disk driver) would
// otherwise leave the estimate a constant lag behind, of 16 reports' worth
// of the difference (7 ms at 1 %), which ate the ticks' lead.

#include <chrono>
#include <cstdint>

namespace sdl {

class DeviceClock {
public:
    // Part of the way to each report the estimate moves: about 1/16 makes a
    // memory of three quarters of a second at the device's 21.5 reports a
    // second (half a second with 1,024-frame blocks).
    static constexpr double correction = 1.0 / 16;
    // Part of the error, per second between reports, that goes into the
    // rate: a quarter of the square of `correction`, which settles without
    // overshoot in about a second and a half.
    static constexpr double rateCorrection = correction * correction / 4;
    // The rate stays within this part of the nominal one.
    static constexpr double maxRateOff = 0.05;

    explicit DeviceClock(int framesPerSecond, std::int64_t resetFrames = 4096)
        : nominalRate_(framesPerSecond), rate_(framesPerSecond), resetFrames_(resetFrames) {}

    // The device had consumed `frames` at time `at`. The same report given
    // twice counts once.
    void observe(std::int64_t frames, std::chrono::nanoseconds at);
    // The estimated count at `now`.
    std::int64_t framesAt(std::chrono::nanoseconds now) const;
    // When the estimate reaches `frames`.
    std::chrono::nanoseconds timeOf(std::int64_t frames) const;

private:
    double estimateAt(std::chrono::nanoseconds t) const;

    double nominalRate_;
    double rate_;
    std::int64_t resetFrames_;
    bool started_ = false;
    double anchorFrames_ = 0;  // the estimate at anchorTime_
    std::chrono::nanoseconds anchorTime_{};
    std::int64_t lastFrames_ = -1;
    std::chrono::nanoseconds lastAt_{};
};

}  // namespace sdl
