/*
 * Hands out tick due frames on a fixed grid, one per call to next(), skipping ahead when the
 * backlog grows too long.
 */
#include "platform/sdl/TickPacer.h"

#include <algorithm>

namespace sdl {

TickPacer::TickPacer(std::int64_t framesPerTick, std::int64_t startFrame, std::int64_t maxBacklogTicks)
    : perTick_(std::max<std::int64_t>(framesPerTick, 1)),
      nextDue_(startFrame + perTick_),
      maxBacklog_(std::max<std::int64_t>(maxBacklogTicks, 1)) {}

std::optional<std::int64_t> TickPacer::next(std::int64_t now) {
    if (now < nextDue_) return std::nullopt;
    const std::int64_t behind = (now - nextDue_) / perTick_;
    // With 100 frames per tick, a limit of 2, nextDue_ 100 and now 450, behind is 3: three ticks
    // are dropped and 400 is returned.
    if (behind > maxBacklog_) {
        // Keep the phase, so ticks stay on the same frame grid as the sound.
        nextDue_ += behind * perTick_;
        dropped_ += behind;
    }
    const std::int64_t due = nextDue_;
    nextDue_ += perTick_;
    return due;
}

std::int64_t TickPacer::framesUntilNext(std::int64_t now) const { return std::max<std::int64_t>(nextDue_ - now, 0); }

}  // namespace sdl
