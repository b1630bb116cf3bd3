#pragma once
// Keeping the course's resident memory close to what it uses. The C
// library's allocator keeps freed memory for reuse: after the package's
// JSON is read and dropped, or after a large picture is freed inside the
// heap, that memory would stay resident for the rest of the run.

#include <cstdint>

namespace app {

// Large blocks (pictures, sound buffers) come straight from the system and
// go back to it when freed. Called once, before anything is allocated.
void keepLargeBlocksApart();

// Hands freed memory back to the system; called after a step that frees
// much at once (the package's loading).
void returnFreedMemory();

// Hands freed memory back once the screen has stood for a while: a screen's
// first frames and the pictures let go when it stands leave free blocks
// between live ones, which stay resident until trimmed. Once a standing
// spell, after the renderer has let its pictures go; the next frame drawn
// starts the count again.
class TrimWhenStanding {
public:
    // Ticks without a frame drawn before the trim: past the renderer's own
    // eight seconds, after which it lets its pictures go.
    static constexpr int ticksStill = 10 * 30;

    // After each tick, with the count of frames drawn so far.
    void afterTick(std::uint64_t framesDrawn);

private:
    std::uint64_t framesSeen_ = 0;
    int ticksWithoutFrame_ = 0;
};

}  // namespace app
