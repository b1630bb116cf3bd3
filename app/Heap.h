#pragma once
// Keeping the course's resident memory close to what it uses. The C
// library's allocator keeps freed memory for reuse: after the package's
// JSON is read and dropped, or after a large picture is freed inside the
// heap, that memory would stay resident for the rest of the run.

namespace app {

// Large blocks (pictures, sound buffers) come straight from the system and
// go back to it when freed. Called once, before anything is allocated.
void keepLargeBlocksApart();

// Hands freed memory back to the system; called after a step that frees
// much at once (the package's loading).
void returnFreedMemory();

}  // namespace app
