/*
 * Carries supplied stereo samples from the main thread to the mix. service() asks for more while
 * little is held and later runs the completion handler; mixInto(), on the audio thread, adds the
 * samples to the output and frees their room. Positions count samples, two to a frame, and run on
 * from one channel to the next.
 */
#include "platform/audio/GeneratedChannel.h"

#include <algorithm>
#include <iostream>

namespace audio {

GeneratedChannel::GeneratedChannel() : ring_(2 * capacityFrames) {
    // Room for a supplier that overshoots a little; more is cut off below.
    answer_.reserve(4 * maxFramesPerRequest);
}

services::SoundOutput::ChannelId GeneratedChannel::startChannel() {
    if (current_ != 0) stopChannel(current_);
    current_ = nextId_++;
    lastAnswered_ = false;
    return current_;
}

void GeneratedChannel::stopChannel(ChannelId channel) {
    if (channel == 0 || channel != current_) return;
    // The ring is not emptied here, as the audio thread may be reading it; mixInto() jumps to this
    // mark instead. A stopped channel's completion handler is not run.
    flushMark_.store(ring_.writePosition(), std::memory_order_release);
    current_ = 0;
    lastAnswered_ = false;
}

void GeneratedChannel::onComplete(ChannelId channel, std::function<void()> handler) {
    completion_[channel] = std::move(handler);
}

std::uint64_t GeneratedChannel::readFrom() const {
    // After a stop the audio thread may not have dropped the old frames yet;
    // they count as gone already.
    return std::max(ring_.readPosition(), flushMark_.load(std::memory_order_acquire));
}

std::int64_t GeneratedChannel::heldFrames() const { return std::int64_t(ring_.writePosition() - readFrom()) / 2; }

void GeneratedChannel::service() {
    // heldFrames() leaves out a stopped channel's frames but freeSpace() still counts them as
    // taken, so the second test keeps write() from cutting a full answer.
    while (current_ != 0 && !lastAnswered_ && supplier_ && heldFrames() < lowWaterFrames &&
           ring_.freeSpace() >= std::size_t(2 * maxFramesPerRequest))
        request();
    if (current_ != 0 && lastAnswered_ && ring_.readPosition() >= endPosition_) {
        const ChannelId done = current_;
        current_ = 0;
        lastAnswered_ = false;
        auto found = completion_.find(done);
        if (found == completion_.end()) return;
        // The handler may start the next channel or wire another handler.
        auto handler = std::move(found->second);
        completion_.erase(found);
        if (handler) handler();
    }
}

void GeneratedChannel::request() {
    const ChannelId asking = current_;
    answer_.clear();
    supplier_(answer_);
    if (current_ != asking) return;                          // the supplier stopped or restarted the channel
    std::size_t samples = answer_.size() & ~std::size_t(1);  // whole frames only
    if (samples > std::size_t(2 * maxFramesPerRequest)) {
        if (!reportedOversize_) {
            std::cerr << "audio: the generated-sound supplier gave " << answer_.size() / 2
                      << " frames for one request; only the first " << maxFramesPerRequest << " are played\n";
            reportedOversize_ = true;
        }
        samples = 2 * maxFramesPerRequest;
    }
    ring_.write(answer_.data(), samples);
    // A short answer, even an empty one, is the last; completion waits until reading reaches this
    // position.
    if (samples < std::size_t(2 * maxFramesPerRequest)) {
        lastAnswered_ = true;
        endPosition_ = ring_.writePosition();
    }
}

void GeneratedChannel::mixInto(float* out, int frames) {
    const std::uint64_t written = ring_.published();
    std::uint64_t pos = std::max(ring_.readPosition(), flushMark_.load(std::memory_order_acquire));
    // With 100 frames held and 256 wanted, 200 samples are added and the rest of `out` stays as it
    // was.
    const std::uint64_t stop = std::min(written, pos + 2 * std::uint64_t(frames));
    float* dst = out;
    while (pos < stop) {
        const auto run = ring_.contiguous(pos, std::size_t(stop - pos));
        for (std::size_t k = 0; k < run.size(); ++k) dst[k] += run[k];
        dst += run.size();
        pos += run.size();
    }
    // A stop may set the mark past `written`; the loop is then skipped, yet the reader still moves
    // up to the mark.
    if (pos != ring_.readPosition()) ring_.consumeTo(pos);
}

void GeneratedChannel::discard(std::int64_t frames) {
    if (frames <= 0) return;
    const std::uint64_t written = ring_.writePosition();
    const std::uint64_t pos = readFrom();
    // Stops at the write position, so heldFrames() cannot turn negative.
    ring_.consumeTo(std::min(written, pos + 2 * std::uint64_t(frames)));
}

}  // namespace audio
