#include "platform/audio/TimelineVoices.h"

#include <algorithm>
#include <bit>
#include <iostream>
#include <stdexcept>
#include <thread>

namespace audio {

namespace {
constexpr long decodeChunk = 4096;
}

TimelineVoices::TimelineVoices(std::shared_ptr<const clips::Library> library)
    : library_(std::move(library)) {
    if (!library_) throw std::invalid_argument("audio: the mixer needs a library");
    slots_.reserve(maxVoices);
    for (int i = 0; i < maxVoices; ++i)
        slots_.push_back(std::make_unique<Slot>(i < longVoices ? longBufferSamples : bufferSamples));
    voices_.reserve(maxVoices);
    nextVoices_.reserve(maxVoices);
    commands_.reserve(4 * maxVoices);
    work_.reserve(4 * maxVoices);
    retiring_.reserve(4 * maxVoices);
    freed_.reserve(maxVoices);
    freeSlots_.reserve(maxVoices);
    freeLongSlots_.reserve(longVoices);
    for (int i = maxVoices - 1; i >= 0; --i) (i < longVoices ? freeLongSlots_ : freeSlots_).push_back(i);
    scratch_.resize(decodeChunk);
    reportedSound_.assign(library_->sounds.size(), 0);
}

TimelineVoices::~TimelineVoices() = default;

// ---- main thread ----------------------------------------------------------

bool TimelineVoices::continuesFrom(const Voice& voice, std::int64_t offset) const {
    // The same offset again (no tick since) or one frame on: the voice is
    // already there. Anything else is a go-to and needs a seek.
    return voice.slot >= 0 && (offset == voice.offset || offset == voice.offset + library_->samplesPerFrame());
}

bool TimelineVoices::update(const std::vector<clips::HeardSound>& heard, std::int64_t heardFrom) {
    matched_.assign(voices_.size(), 0);
    nextVoices_.clear();
    std::lock_guard lock(mutex_);
    const std::size_t queued = commands_.size();
    for (const auto& h : heard) {
        if (h.sound < 0 || std::size_t(h.sound) >= library_->sounds.size()) {
            if (!reportedBadSound_)  // once, not on every tick
                std::cerr << "audio: clip " << h.clip << " asks for sound " << h.sound << ", but the library has "
                          << library_->sounds.size() << " sounds; it is not played\n";
            reportedBadSound_ = true;
            continue;
        }
        if (h.sampleOffset >= 0) nextVoices_.push_back(place(h, heardFrom));
    }
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (!matched_[i] && voices_[i].slot >= 0) retire(voices_[i].slot, heardFrom);
    voices_.swap(nextVoices_);
    return commands_.size() != queued;
}

TimelineVoices::Voice TimelineVoices::place(const clips::HeardSound& h, std::int64_t heardFrom) {
    // A span is known by its clip, its sound and the frame its sample 0
    // belongs to, which stays put while the clip plays on or jumps about.
    Voice next{h.clip, h.sound, h.frame - h.sampleOffset / library_->samplesPerFrame(), h.sampleOffset, -1};
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        const Voice& old = voices_[i];
        if (matched_[i] || old.clip != next.clip || old.sound != next.sound ||
            old.spanFirstFrame != next.spanFirstFrame)
            continue;
        matched_[i] = 1;
        if (continuesFrom(old, h.sampleOffset)) {
            next.slot = old.slot;
        } else {
            next.slot = claimSlot(h.sound, h.sampleOffset, heardFrom, old.slot);
            if (old.slot >= 0) retire(old.slot, heardFrom);
        }
        return next;
    }
    next.slot = claimSlot(h.sound, h.sampleOffset, heardFrom, -1);
    return next;
}

int TimelineVoices::claimSlot(int sound, std::int64_t offset, std::int64_t heardFrom, int reuseFrom) {
    // A long sound takes a long ring while one is free; any sound takes
    // whichever ring is left rather than none.
    const bool isLong = library_->sounds[std::size_t(sound)].sampleCount >= longSoundSamples;
    std::vector<int>& first = isLong ? freeLongSlots_ : freeSlots_;
    std::vector<int>& pool = !first.empty() ? first : isLong ? freeSlots_ : freeLongSlots_;
    if (pool.empty()) {
        if (!reportedFull_) {
            std::cerr << "audio: more than " << maxVoices
                      << " timeline sounds are heard at once; the rest stay silent\n";
            reportedFull_ = true;
        }
        return -1;
    }
    const int slot = pool.back();
    pool.pop_back();
    Slot& s = *slots_[std::size_t(slot)];
    s.startFrame.store(heardFrom, std::memory_order_relaxed);
    s.stopFrame.store(noStop, std::memory_order_relaxed);
    s.armed.store(true, std::memory_order_release);
    armedSlots_.fetch_or(1u << slot, std::memory_order_release);
    commands_.push_back({Command::Kind::Start, slot, sound, offset, reuseFrom});
    return slot;
}

void TimelineVoices::retire(int slot, std::int64_t heardFrom) {
    slots_[std::size_t(slot)]->stopFrame.store(heardFrom, std::memory_order_release);
    commands_.push_back({Command::Kind::Retire, slot, -1, heardFrom});
}

// ---- decoder side ---------------------------------------------------------

std::optional<std::chrono::microseconds> TimelineVoices::pump() {
    {
        std::lock_guard lock(mutex_);
        work_.swap(commands_);
    }
    for (const auto& command : work_) {
        if (command.kind == Command::Kind::Start) start(command);
        else retiring_.push_back(command);
    }
    work_.clear();
    // A retired voice's slot is free once the device has mixed up to its stop.
    const std::int64_t mixed = mixedTo_.load(std::memory_order_acquire);
    std::erase_if(retiring_, [&](const Command& command) {
        if (command.offset > mixed) return false;
        slots_[std::size_t(command.slot)]->armed.store(false, std::memory_order_release);
        armedSlots_.fetch_and(~(1u << command.slot), std::memory_order_release);
        reclaim(command.slot);
        return true;
    });
    if (!freed_.empty()) {
        std::lock_guard lock(mutex_);
        for (int slot : freed_) (slot < longVoices ? freeLongSlots_ : freeSlots_).push_back(slot);
        freed_.clear();
    }
    std::size_t smallestFilling = retiring_.empty() ? 0 : bufferSamples;
    for (const auto& slot : slots_) {
        Slot& s = *slot;
        if (!s.ready.load(std::memory_order_relaxed) || s.atEnd) continue;
        fill(s);
        if (!s.atEnd && (smallestFilling == 0 || s.ring.capacity() < smallestFilling))
            smallestFilling = s.ring.capacity();
    }
    if (smallestFilling == 0) return std::nullopt;
    return std::chrono::microseconds(std::int64_t(smallestFilling) / 2 * 1'000'000 / sampleRate);
}

void TimelineVoices::report(int sound, const std::string& what) {
    // Once per sound: the same broken file would otherwise be named on every go-to.
    if (reportedSound_[sound]) return;
    reportedSound_[sound] = 1;
    const auto& info = library_->sounds[sound];
    std::cerr << "audio: sound \"" << info.name << "\" (" << info.file << ") " << what << "; it stays silent\n";
}

void TimelineVoices::start(const Command& command) {
    Slot& s = *slots_[std::size_t(command.slot)];
    std::unique_ptr<VorbisStream> stream;
    if (command.reuseFrom >= 0) {
        Slot& from = *slots_[std::size_t(command.reuseFrom)];
        if (from.stream && from.sound == command.sound) {
            stream = std::move(from.stream);
            from.atEnd = true;
        }
    }
    std::string error;
    const bool opened = !stream;
    if (opened) {
        stream = VorbisStream::open(library_->sounds[command.sound].file, error);
        if (stream) openDecoders_.fetch_add(1, std::memory_order_relaxed);
        else report(command.sound, error);
    }
    bool atEnd = !stream;
    if (stream && command.offset >= stream->length()) {
        atEnd = true;  // the span runs on past the end of its sound
    } else if (opened && command.offset == 0) {
        // A stream just opened stands at its start; a seek there would cost
        // more than the opening (it searches the file), on the way to a
        // sound that is due at once.
    } else if (stream && !stream->seek(command.offset, error)) {
        report(command.sound, error);
        atEnd = true;
    }
    if (s.stream) openDecoders_.fetch_sub(1, std::memory_order_relaxed);
    s.stream = std::move(stream);
    s.sound = command.sound;
    s.atEnd = atEnd;
    s.ring.reset();
    s.ready.store(true, std::memory_order_seq_cst);
}

void TimelineVoices::reclaim(int slot) {
    Slot& s = *slots_[std::size_t(slot)];
    s.ready.store(false, std::memory_order_seq_cst);
    waitForRender();
    if (s.stream) {
        s.stream.reset();
        openDecoders_.fetch_sub(1, std::memory_order_relaxed);
    }
    s.atEnd = true;
    s.sound = -1;
    freed_.push_back(slot);
}

void TimelineVoices::waitForRender() const {
    // A mix that began before `ready` went false may still read the ring;
    // one that begins after it sees false. Waiting out the one in progress
    // is enough, and it never takes more than one device block.
    const std::uint64_t seq = renderSeq_.load(std::memory_order_seq_cst);
    if (seq & 1)
        while (renderSeq_.load(std::memory_order_seq_cst) == seq) std::this_thread::yield();
}

void TimelineVoices::fill(Slot& s) {
    std::string error;
    for (;;) {
        const std::size_t space = s.ring.freeSpace();
        if (space == 0) return;
        const long want = long(std::min<std::size_t>(space, scratch_.size()));
        const long got = s.stream->read(scratch_.data(), want, error);
        if (got <= 0) {
            if (got < 0) report(s.sound, error);
            s.atEnd = true;
            return;
        }
        s.ring.write(scratch_.data(), std::size_t(got));
    }
}

// ---- audio thread ---------------------------------------------------------

void TimelineVoices::mixInto(float* out, int frames, std::int64_t firstFrame) {
    renderSeq_.fetch_add(1, std::memory_order_seq_cst);
    for (std::uint32_t left = armedSlots_.load(std::memory_order_acquire); left; left &= left - 1) {
        Slot& s = *slots_[std::size_t(std::countr_zero(left))];
        if (!s.armed.load(std::memory_order_acquire) || !s.ready.load(std::memory_order_seq_cst)) continue;
        // Stream position heard at out[0]; negative while the voice is yet to begin.
        const std::int64_t base = firstFrame - s.startFrame.load(std::memory_order_relaxed);
        const std::int64_t stopFrame = s.stopFrame.load(std::memory_order_acquire);
        const std::int64_t end = base + std::clamp<std::int64_t>(stopFrame - firstFrame, 0, frames);
        const auto written = std::int64_t(s.ring.published());
        const auto read = std::int64_t(s.ring.readPosition());
        // Whatever lies before `base` was due earlier and is skipped, so a
        // late or starved voice comes back in step rather than behind.
        std::int64_t pos = std::max({base, read, std::int64_t(0)});
        const std::int64_t stop = std::min(end, written);
        while (pos < stop) {
            const auto run = s.ring.contiguous(std::uint64_t(pos), std::size_t(stop - pos));
            float* dst = out + 2 * (pos - base);
            for (std::size_t k = 0; k < run.size(); ++k) {
                dst[2 * k] += run[k];
                dst[2 * k + 1] += run[k];
            }
            pos += std::int64_t(run.size());
        }
        const std::int64_t consumed = std::max(read, std::min(end, written));
        if (consumed > read) s.ring.consumeTo(std::uint64_t(consumed));
    }
    mixedTo_.store(firstFrame + frames, std::memory_order_release);
    renderSeq_.fetch_add(1, std::memory_order_seq_cst);
}

}  // namespace audio
