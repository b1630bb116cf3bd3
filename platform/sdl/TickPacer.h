#pragma once
// The clip clock against a count of sound frames: the sound device's frames
// played (as the device clock estimates them), or the wall clock's worth
// without a device. One tick falls due every framesPerTick frames; each
// comes with the frame at which it was due, which is where the mixer starts
// what that tick makes heard.

#include <cstdint>
#include <optional>

namespace sdl {

class TickPacer {
public:
    // A backlog longer than this (the machine slept, the window was held) is
    // dropped instead of being played out at speed; half a second is enough
    // to ride out a slow frame without losing a tick.
    static constexpr std::int64_t defaultMaxBacklogTicks = 15;
    // The loop runs each tick this long before its due frame: the sounds it
    // starts reach the mixer at least this long before the device mixes the
    // block they start in, time for their decoders to open, seek and fill
    // (under a millisecond on an idle machine). Otherwise a tick falling due
    // just before the device's callback would leave the start of its sounds
    // unmixed, a gap where the music loop starts again.
    static constexpr int leadMilliseconds = 5;

    TickPacer(std::int64_t framesPerTick, std::int64_t startFrame,
              std::int64_t maxBacklogTicks = defaultMaxBacklogTicks);

    // The due frame of the next tick when it is due at `now`, which is then
    // taken; nothing otherwise.
    std::optional<std::int64_t> next(std::int64_t now);
    // Frames from `now` until the next tick falls due; 0 when one is due.
    std::int64_t framesUntilNext(std::int64_t now) const;
    // The frame at which the next tick falls due.
    std::int64_t nextDue() const { return nextDue_; }
    std::int64_t ticksDropped() const { return dropped_; }

private:
    std::int64_t perTick_, nextDue_, maxBacklog_;
    std::int64_t dropped_ = 0;
};

}  // namespace sdl
