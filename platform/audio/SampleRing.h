#pragma once
// A ring of float samples between one writer thread and one reader thread,
// lock-free on both sides. Positions are absolute counts since the last
// reset, so the reader can tell which stream sample a slot holds and can
// skip ahead without asking the writer.

#include <sys/mman.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>

namespace audio {

class SampleRing {
public:
    // `capacity` must be a power of two; the storage is made once, here, so
    // that neither side ever allocates. It is mapped from the system, not
    // taken from the heap: its pages (zero until written) become resident
    // only once a sound is written into them, so a ring that has never
    // played costs no memory.
    explicit SampleRing(std::size_t capacity) : data_(mapSamples(capacity)), capacity_(capacity), mask_(capacity - 1) {}

    std::size_t capacity() const { return capacity_; }

    // Only while neither side uses the ring.
    void reset() {
        writePos_.store(0, std::memory_order_relaxed);
        readPos_.store(0, std::memory_order_relaxed);
    }

    // Writer side.
    std::uint64_t writePosition() const { return writePos_.load(std::memory_order_relaxed); }
    std::size_t freeSpace() const {
        return capacity_ - std::size_t(writePosition() - readPos_.load(std::memory_order_acquire));
    }
    // Appends what fits; returns how many samples were taken.
    std::size_t write(const float* samples, std::size_t count) {
        const std::uint64_t w = writePosition();
        if (count > freeSpace()) count = freeSpace();
        for (std::size_t i = 0; i < count; ++i) data_[(w + i) & mask_] = samples[i];
        writePos_.store(w + count, std::memory_order_release);
        return count;
    }

    // Reader side.
    std::uint64_t readPosition() const { return readPos_.load(std::memory_order_relaxed); }
    std::uint64_t published() const { return writePos_.load(std::memory_order_acquire); }
    // The samples from `position` on that lie in one piece, at most `count`.
    std::span<const float> contiguous(std::uint64_t position, std::size_t count) const {
        const std::size_t at = std::size_t(position & mask_);
        const std::size_t run = capacity_ - at < count ? capacity_ - at : count;
        return {data_.get() + at, run};
    }
    // Gives the space before `position` back to the writer.
    void consumeTo(std::uint64_t position) { readPos_.store(position, std::memory_order_release); }

private:
    struct Unmap {
        std::size_t bytes;
        void operator()(float* samples) const { ::munmap(samples, bytes); }
    };
    using Storage = std::unique_ptr<float[], Unmap>;
    static Storage mapSamples(std::size_t capacity) {
        const std::size_t bytes = capacity * sizeof(float);
        void* at = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at == MAP_FAILED) throw std::bad_alloc();
        return Storage(static_cast<float*>(at), Unmap{bytes});
    }

    Storage data_;
    std::size_t capacity_;
    std::size_t mask_;
    // Apart, so the two threads do not fight over one cache line.
    alignas(64) std::atomic<std::uint64_t> writePos_{0};
    alignas(64) std::atomic<std::uint64_t> readPos_{0};
};

}  // namespace audio
