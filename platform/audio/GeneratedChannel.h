#pragma once
// The generated-sound channel: stereo frames that the course makes on the
// fly (a recorded take played back, a synthesised cue), asked of a supplier
// on the main thread and handed to the audio thread through a ring. One
// channel plays at a time; starting another stops the one playing.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/audio/SampleRing.h"
#include "platform/services/SoundOutput.h"

namespace audio {

class GeneratedChannel final : public services::SoundOutput {
public:
    // Ask again once less than one full request is held. At most two are
    // held, and the ring has room for two more, so a new channel can be fed
    // at once even before the audio thread has dropped a stopped one's frames.
    static constexpr int lowWaterFrames = maxFramesPerRequest;
    static constexpr int capacityFrames = 4 * maxFramesPerRequest;

    GeneratedChannel();

    // services::SoundOutput, all on the main thread.
    void setSupplier(Supplier supplier) override { supplier_ = std::move(supplier); }
    void clearSupplier() override { supplier_ = nullptr; }
    ChannelId startChannel() override;
    void stopChannel(ChannelId channel) override;
    void onComplete(ChannelId channel, std::function<void()> handler) override;
    void clearOnComplete(ChannelId channel) override { completion_.erase(channel); }

    // Main thread, every loop turn: asks the supplier while what is held runs
    // low, and delivers the completion notice once the last answer has been
    // played out.
    void service();
    // The channel playing now; 0 when none.
    ChannelId current() const { return current_; }
    // Frames handed over and not yet played.
    std::int64_t heldFrames() const;

    // Audio thread: adds the frames held to `out`.
    void mixInto(float* out, int frames);
    // Main thread, only when no device plays: `frames` pass as if heard, so
    // requests and completion keep the wall clock's time.
    void discard(std::int64_t frames);

private:
    void request();
    std::uint64_t readFrom() const;

    SampleRing ring_;
    // Set by stopChannel(): the audio thread drops everything before it.
    std::atomic<std::uint64_t> flushMark_{0};

    Supplier supplier_;
    std::map<ChannelId, std::function<void()>> completion_;
    ChannelId current_ = 0;
    ChannelId nextId_ = 1;
    bool lastAnswered_ = false;
    std::uint64_t endPosition_ = 0;
    std::vector<float> answer_;
    bool reportedOversize_ = false;
};

}  // namespace audio
