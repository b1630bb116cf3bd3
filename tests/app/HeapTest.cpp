// Freed memory goes back to the system: resident memory, read from
// /proc/self/statm, falls once blocks are freed and handed back.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/Heap.h"

namespace {

// AddressSanitizer brings its own allocator, which keeps freed memory in
// quarantine whatever it is asked.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ownAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool ownAllocator = true;
#else
constexpr bool ownAllocator = false;
#endif
#else
constexpr bool ownAllocator = false;
#endif

long residentKb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    long size = 0, resident = 0;
    if (f) {
        if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

// Blocks written through, so that their pages are resident, and kept where
// the compiler cannot see them go unused.
std::vector<void*> kept;
void* touched(std::size_t bytes) {
    void* p = std::malloc(bytes);
    std::memset(p, 1, bytes);
    kept.push_back(p);
    return p;
}
void release(void* p) {
    std::free(p);
    std::erase(kept, p);
}

#if defined(__GLIBC__)
// Once a 16 MB block has been freed, the allocator would carve blocks of a
// megabyte out of the heap and keep their room when they are freed; kept
// apart, each goes back to the system as it is freed. (First: a block is
// only taken from the system when the heap holds no free room that fits.)
TEST(Heap, LargeBlocksGoBackAsTheyAreFreed) {
    if (ownAllocator) GTEST_SKIP() << "the sanitizer's allocator";
    app::keepLargeBlocksApart();
    release(touched(16 << 20));
    void* live = touched(64);  // keeps the heap's top from shrinking
    void* picture = touched(1 << 20);
    void* after = touched(64);
    const long before = residentKb();
    release(picture);
    EXPECT_LT(residentKb(), before - 512);
    release(live);
    release(after);
}

// 32 MB of small blocks with one in 64 kept: the free room lies between
// live blocks, where freeing alone never gives it back.
TEST(Heap, FreedRoomBetweenLiveBlocksGoesBackWhenAskedFor) {
    if (ownAllocator) GTEST_SKIP() << "the sanitizer's allocator";
    std::vector<void*> blocks;
    for (int i = 0; i < 4096; ++i) blocks.push_back(touched(8 * 1024));
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (i % 64 != 63) release(blocks[i]);
    const long before = residentKb();
    app::returnFreedMemory();
    EXPECT_LT(residentKb(), before - 16 * 1024);
    for (std::size_t i = 63; i < blocks.size(); i += 64) release(blocks[i]);
}

// 32 MB freed between live blocks, as above; the kept ones are returned.
std::vector<void*> leaveFreedRoom() {
    std::vector<void*> blocks, live;
    for (int i = 0; i < 4096; ++i) blocks.push_back(touched(8 * 1024));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i % 64 != 63) release(blocks[i]);
        else live.push_back(blocks[i]);
    }
    return live;
}

// The room goes back once in each spell of ticks without a frame drawn,
// when the spell has lasted long enough, and not before.
TEST(Heap, FreedRoomGoesBackOnceTheScreenHasStoodAWhile) {
    if (ownAllocator) GTEST_SKIP() << "the sanitizer's allocator";
    app::TrimWhenStanding trim;
    std::uint64_t frames = 1;
    auto stand = [&](int ticks) {
        for (int i = 0; i < ticks; ++i) trim.afterTick(frames);
    };
    stand(1);
    for (int spell = 0; spell < 2; ++spell) {
        SCOPED_TRACE(spell);
        const std::vector<void*> live = leaveFreedRoom();
        const long before = residentKb();
        stand(app::TrimWhenStanding::ticksStill - 1);
        EXPECT_GT(residentKb(), before - 16 * 1024);
        stand(1);
        EXPECT_LT(residentKb(), before - 16 * 1024);
        // Standing on: nothing more is trimmed in this spell.
        const std::vector<void*> more = leaveFreedRoom();
        const long still = residentKb();
        stand(app::TrimWhenStanding::ticksStill);
        EXPECT_GT(residentKb(), still - 16 * 1024);
        for (void* p : live) release(p);
        for (void* p : more) release(p);
        ++frames;  // a frame drawn begins the next spell
        stand(1);
    }
}
#endif

}  // namespace
