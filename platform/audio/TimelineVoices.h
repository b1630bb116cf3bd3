#pragma once
// The timeline sounds that the stage says are heard, each played by a voice
// of its own: a vorbisfile decoder and a ring that the decoder keeps filled
// ahead of the device. Three threads meet here:
//  - the main thread calls update() after each tick with what is heard;
//  - the decoder thread (or the caller, in manual mode) calls pump(), which
//    opens, seeks and decodes;
//  - the sound device's thread calls mixInto(), which only copies.
// A voice is tied to the device clock: ring position 0 is heard at a fixed
// device frame, so a voice that starves catches up instead of falling behind,
// and frames and speech stay in step however long a clip plays.

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioFormat.h"
#include "platform/audio/SampleRing.h"
#include "platform/audio/VorbisStream.h"
#include "platform/clips/Library.h"
#include "platform/clips/Stage.h"

namespace audio {

class TimelineVoices {
public:
    // Voices heard at once; each holds its ring for the life of the mixer, so
    // memory does not grow with the length of the course.
    static constexpr int maxVoices = 32;
    // About 370 ms ahead of the device.
    static constexpr std::size_t bufferSamples = 16384;
    // A few voices have rings eight times as long (3 s, mapped pages that
    // become resident only once written: 512 KB each), for the long sounds:
    // a music loop alone on the idle screen then wakes the decoder every
    // 1.5 s for a longer burst, instead of every 185 ms. Each burst starts
    // on caches that other work has cooled, so fewer cost less.
    static constexpr int longVoices = 2;
    static constexpr std::size_t longBufferSamples = 8 * bufferSamples;
    // Sounds at least this long take a long ring while one is free.
    static constexpr std::int64_t longSoundSamples = 10 * std::int64_t(sampleRate);

    explicit TimelineVoices(std::shared_ptr<const clips::Library> library);
    ~TimelineVoices();
    TimelineVoices(const TimelineVoices&) = delete;
    TimelineVoices& operator=(const TimelineVoices&) = delete;

    // Main thread. `heardFrom` is the device frame from which this list
    // holds. A sound that goes on from where its voice stands keeps playing
    // untouched; any other offset starts it afresh from that sample; a sound
    // missing from the list is silent from `heardFrom` on. True when the
    // decoder has work: a voice to start or to retire.
    bool update(const std::vector<clips::HeardSound>& heard, std::int64_t heardFrom);

    // Decoder side: carries out what update() asked for and tops up every
    // ring. Returns how long the decoder may sleep before the next top-up:
    // until the smallest ring still being filled is half played (or a
    // retired voice's slot is due back); none while nothing is to be
    // decoded, when only update() has work for it.
    std::optional<std::chrono::microseconds> pump();
    // Decoders open now (only voices that are heard have one).
    int openDecoders() const { return openDecoders_.load(std::memory_order_relaxed); }

    // Audio thread: adds the voices' samples for device frames
    // [firstFrame, firstFrame + frames) to `out` (stereo, interleaved).
    void mixInto(float* out, int frames, std::int64_t firstFrame);

private:
    struct Slot {
        explicit Slot(std::size_t samples) : ring(samples) {}
        SampleRing ring;
        // Written by the main thread only: false silences the voice at once.
        std::atomic<bool> armed{false};
        // Written by the decoder only: the ring and start frame may be read.
        std::atomic<bool> ready{false};
        // The device frame at which ring position 0 is heard.
        std::atomic<std::int64_t> startFrame{0};
        // Written by the main thread: the device frame from which the voice
        // is no longer heard (a later list left it out). Until then it plays
        // on, so that a sound that takes over there (a loop starting again)
        // follows it without a gap.
        std::atomic<std::int64_t> stopFrame{noStop};
        // Decoder side only.
        std::unique_ptr<VorbisStream> stream;
        int sound = -1;
        bool atEnd = true;
    };

    // One heard span of one clip, as the main thread tracks it.
    struct Voice {
        clips::ClipId clip = 0;
        int sound = -1;
        std::int64_t spanFirstFrame = 0;
        std::int64_t offset = 0;
        int slot = -1;  // -1: none was free; tried again on the next update
    };

    static constexpr std::int64_t noStop = INT64_MAX;

    struct Command {
        enum class Kind { Start, Retire } kind;
        int slot;
        int sound = -1;
        std::int64_t offset = 0;  // Start: the sample; Retire: the stop frame
        // A slot playing the same sound whose decoder can be seeked instead
        // of opening the file again.
        int reuseFrom = -1;
    };

    Voice place(const clips::HeardSound& heard, std::int64_t heardFrom);
    int claimSlot(int sound, std::int64_t offset, std::int64_t heardFrom, int reuseFrom);
    void retire(int slot, std::int64_t heardFrom);
    bool continuesFrom(const Voice& voice, std::int64_t offset) const;

    void start(const Command& command);
    void reclaim(int slot);
    void fill(Slot& slot);
    void waitForRender() const;
    void report(int sound, const std::string& what);

    std::shared_ptr<const clips::Library> library_;
    // Slots 0 … longVoices - 1 have the long rings.
    std::vector<std::unique_ptr<Slot>> slots_;

    // Main thread.
    std::vector<Voice> voices_, nextVoices_;
    std::vector<char> matched_;
    bool reportedFull_ = false;
    bool reportedBadSound_ = false;

    // Shared by the main thread and the decoder side.
    std::mutex mutex_;
    std::vector<Command> commands_;
    std::vector<int> freeSlots_, freeLongSlots_;

    // Decoder side.
    std::vector<Command> work_;
    std::vector<Command> retiring_;  // until the device has passed their stop frame
    std::vector<int> freed_;
    std::vector<float> scratch_;
    std::vector<char> reportedSound_;
    std::atomic<int> openDecoders_{0};

    // Bit i set while slot i is armed: the audio thread looks only at those,
    // so idle slots cost it no memory traffic.
    std::atomic<std::uint32_t> armedSlots_{0};
    static_assert(maxVoices <= 32, "one bit of armedSlots_ per slot");

    // Odd while mixInto() runs: the decoder waits for it before it reuses a
    // ring that mixInto() might be reading.
    std::atomic<std::uint64_t> renderSeq_{0};
    // The device frame after the last block mixed.
    std::atomic<std::int64_t> mixedTo_{0};
};

}  // namespace audio
