#pragma once
// Generated sound and the master volume without a sound device: the script
// says how many frames the output plays, and the output asks its supplier
// for more each time what it holds runs out.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/services/SoundOutput.h"

namespace headless {

struct PlayedFrames {
    std::size_t frames = 0;
    float firstLeft = 0, lastLeft = 0;
    bool mono = true;  // left equal to right in every frame played
};

class HeadlessSoundOutput : public services::SoundOutput, public services::MasterVolume {
public:
    void setSupplier(Supplier s) override { supplier_ = std::move(s); }
    void clearSupplier() override { supplier_ = nullptr; }
    ChannelId startChannel() override;
    void stopChannel(ChannelId) override;
    void onComplete(ChannelId, std::function<void()>) override;
    void clearOnComplete(ChannelId) override;

    void setVolume(double factor) override { volume_ = factor; }
    double volume() const override { return volume_; }

    // Plays up to `frames` frames of the channel started last.
    PlayedFrames play(std::size_t frames);

private:
    void complete();

    Supplier supplier_;
    std::optional<ChannelId> playing_;
    ChannelId nextChannel_ = 1;
    std::vector<float> held_;  // interleaved frames handed over, not yet played
    std::size_t heldFrom_ = 0;
    bool lastAnswerIn_ = false;
    std::map<ChannelId, std::function<void()>> completion_;
    double volume_ = 1;
};

}  // namespace headless
