#pragma once
// Generated sound: stereo 44.1 kHz sample frames, one 32-bit float per
// channel, supplied on request. The output asks its supplier for more each
// time what it holds runs out; an answer shorter than a full request is the
// last, and once it has been heard the channel's completion notice follows.

#include <functional>
#include <vector>

namespace services {

class SoundOutput {
public:
    static constexpr int maxFramesPerRequest = 8192;
    // Appends at most maxFramesPerRequest frames (left, right, left, …).
    using Supplier = std::function<void(std::vector<float>& interleaved)>;
    using ChannelId = int;

    virtual ~SoundOutput() = default;
    virtual void setSupplier(Supplier) = 0;
    virtual void clearSupplier() = 0;
    // Starts playing from the supplier on a new channel.
    virtual ChannelId startChannel() = 0;
    // Silent at once; what was handed over but not heard is dropped.
    virtual void stopChannel(ChannelId) = 0;
    virtual void onComplete(ChannelId, std::function<void()>) = 0;
    virtual void clearOnComplete(ChannelId) = 0;
};

// The master volume factor over every sound the course plays: 0 silent … 1 full.
class MasterVolume {
public:
    virtual ~MasterVolume() = default;
    virtual void setVolume(double factor) = 0;
    virtual double volume() const = 0;
};

}  // namespace services
