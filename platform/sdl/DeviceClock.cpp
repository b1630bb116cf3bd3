/*
 * Models the device's count as a straight line through an anchor, with rate_ as its slope.
 * observe() corrects the line from each report, and framesAt() and timeOf() read it in opposite
 * directions; before the first report both return zero.
 */
#include "platform/sdl/DeviceClock.h"

#include <algorithm>
#include <cmath>

namespace sdl {

double DeviceClock::estimateAt(std::chrono::nanoseconds t) const {
    return anchorFrames_ + double((t - anchorTime_).count()) * rate_ / 1e9;
}

void DeviceClock::observe(std::int64_t frames, std::chrono::nanoseconds at) {
    if (started_ && frames == lastFrames_ && at == lastAt_) return;
    lastFrames_ = frames;
    lastAt_ = at;
    if (!started_) {
        started_ = true;
        anchorFrames_ = double(frames);
        anchorTime_ = at;
        return;
    }
    // Positive when the device is ahead of the estimate; an error of 160 frames then lifts the
    // anchor by 10.
    const double error = double(frames) - estimateAt(at);
    const double seconds = double((at - anchorTime_).count()) / 1e9;
    if (std::abs(error) > double(resetFrames_)) {
        anchorFrames_ = double(frames);
        rate_ = nominalRate_;
    } else {
        // Rebased on the report's time, so the anchor stays recent and the
        // sums keep their precision.
        anchorFrames_ = estimateAt(at) + error * correction;
        // What the error keeps saying the rate is off by.
        if (seconds > 0)
            rate_ = std::clamp(rate_ + error * rateCorrection / seconds, nominalRate_ * (1 - maxRateOff),
                               nominalRate_ * (1 + maxRateOff));
    }
    // Must come last: the estimates and `seconds` above are measured from the old anchor time.
    anchorTime_ = at;
}

std::int64_t DeviceClock::framesAt(std::chrono::nanoseconds now) const {
    if (!started_) return 0;
    return std::int64_t(std::floor(estimateAt(now)));
}

std::chrono::nanoseconds DeviceClock::timeOf(std::int64_t frames) const {
    if (!started_) return {};
    const double seconds = (double(frames) - anchorFrames_) / rate_;
    // Rounded up, so that the time is not a fraction of a nanosecond short of the frame.
    return anchorTime_ + std::chrono::nanoseconds(std::int64_t(std::ceil(seconds * 1e9)));
}

}  // namespace sdl
