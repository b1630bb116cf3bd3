#include "app/Heap.h"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

void keepLargeBlocksApart() {
#if defined(__GLIBC__)
    // A fixed threshold: glibc otherwise raises it to the largest block
    // freed so far (up to 32 MB), after which pictures are carved out of the
    // heap and their room stays resident once they are dropped.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void TrimWhenStanding::afterTick(std::uint64_t framesDrawn) {
    if (framesDrawn != framesSeen_) {
        framesSeen_ = framesDrawn;
        ticksWithoutFrame_ = 0;
    } else if (++ticksWithoutFrame_ == ticksStill) {
        returnFreedMemory();
    }
}

}  // namespace app
