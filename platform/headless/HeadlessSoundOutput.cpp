/*
 * Plays one channel at a time by pulling blocks of interleaved stereo from the supplier. play()
 * uses up held_ and asks again when it is empty; an answer shorter than maxFramesPerRequest is the
 * last. Once that is used up, complete() ends the channel and runs its handler.
 */
#include "platform/headless/HeadlessSoundOutput.h"

namespace headless {

services::SoundOutput::ChannelId HeadlessSoundOutput::startChannel() {
    playing_ = nextChannel_++;
    held_.clear();
    heldFrom_ = 0;
    lastAnswerIn_ = false;
    return *playing_;
}

void HeadlessSoundOutput::stopChannel(ChannelId channel) {
    // A stale id must not silence the channel started after it.
    if (playing_ != channel) return;
    playing_.reset();
    held_.clear();
    heldFrom_ = 0;
}

void HeadlessSoundOutput::onComplete(ChannelId channel, std::function<void()> handler) {
    completion_[channel] = std::move(handler);
}

void HeadlessSoundOutput::clearOnComplete(ChannelId channel) { completion_.erase(channel); }

void HeadlessSoundOutput::complete() {
    const ChannelId channel = *playing_;
    // Cleared before the handler runs, so that the handler can start a new channel without losing
    // it here.
    playing_.reset();
    auto it = completion_.find(channel);
    if (it == completion_.end()) return;
    auto handler = it->second;
    handler();
}

PlayedFrames HeadlessSoundOutput::play(std::size_t frames) {
    PlayedFrames played;
    while (playing_ && played.frames < frames) {
        if (heldFrom_ >= held_.size()) {
            if (lastAnswerIn_) break;
            held_.clear();
            heldFrom_ = 0;
            if (supplier_) supplier_(held_);
            if (held_.size() / 2 > std::size_t(maxFramesPerRequest)) held_.resize(std::size_t(maxFramesPerRequest) * 2);
            // Drops an odd trailing sample, since the loop below reads in pairs.
            held_.resize(held_.size() / 2 * 2);
            // No supplier or an empty answer also ends up here, so the loop cannot spin.
            if (held_.size() / 2 < std::size_t(maxFramesPerRequest)) lastAnswerIn_ = true;
            continue;
        }
        const float left = held_[heldFrom_], right = held_[heldFrom_ + 1];
        heldFrom_ += 2;
        if (played.frames == 0) played.firstLeft = left;
        played.lastLeft = left;
        played.mono = played.mono && left == right;
        ++played.frames;
    }
    // The last answer has been heard: the channel is done.
    if (playing_ && lastAnswerIn_ && heldFrom_ >= held_.size()) complete();
    return played;
}

}  // namespace headless
