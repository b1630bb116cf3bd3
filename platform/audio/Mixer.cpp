#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace audio {

namespace {

std::chrono::nanoseconds steadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace

Mixer::Mixer(std::shared_ptr<const clips::Library> library, Options options)
    : mode_(options.mode),
      clock_(options.clock ? std::move(options.clock) : Clock(steadyNow)),
      voices_(std::move(library)) {
    clockStart_ = clock_();
    if (mode_ == Mode::Device) decoder_ = std::thread([this] { decoderLoop(); });
}

Mixer::~Mixer() {
    if (decoder_.joinable()) {
        {
            std::lock_guard lock(wakeMutex_);
            quitting_ = true;
        }
        wake_.notify_one();
        decoder_.join();
    }
}

// Each top-up fills the rings; the thread comes back when the device has
// played half of the smallest ring still being filled (~185 ms, or 1.5 s
// when only long sounds play), so a ring never runs dry even when the thread
// wakes late on a busy machine. Fewer, longer top-ups cost less: a top-up
// starts on caches that other work has cooled. With nothing to decode the
// thread sleeps until update() wakes it for new voices, as it does at once
// whenever there are any.
void Mixer::decoderLoop() {
    std::unique_lock lock(wakeMutex_);
    const auto woken = [this] { return quitting_ || wakeRequested_; };
    while (!quitting_) {
        lock.unlock();
        const std::optional<std::chrono::microseconds> sleep = voices_.pump();
        lock.lock();
        if (sleep) wake_.wait_for(lock, *sleep, woken);
        else wake_.wait(lock, woken);
        wakeRequested_ = false;
    }
}

void Mixer::wakeDecoder() {
    {
        std::lock_guard lock(wakeMutex_);
        wakeRequested_ = true;
    }
    wake_.notify_one();
}

void Mixer::render(float* out, int frames) {
    if (!out || frames <= 0) return;
    const std::size_t samples = std::size_t(frames) * outputChannels;
    std::fill(out, out + samples, 0.0f);
    if (mode_ == Mode::WallClock) return;
    const std::int64_t first = framesRendered_.load(std::memory_order_relaxed);
    voices_.mixInto(out, frames, first);
    generated_.mixInto(out, frames);
    const auto gain = float(volume_.load(std::memory_order_relaxed));
    for (std::size_t i = 0; i < samples; ++i) out[i] = std::clamp(out[i] * gain, -1.0f, 1.0f);
    // Only the audio thread writes: an odd sequence count marks a write under way.
    const std::uint32_t sequence = positionSequence_.load(std::memory_order_relaxed);
    positionSequence_.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    renderedAt_.store(clock_().count(), std::memory_order_relaxed);
    framesRendered_.store(first + frames, std::memory_order_release);
    positionSequence_.store(sequence + 2, std::memory_order_release);
}

Mixer::Position Mixer::position() const {
    if (mode_ == Mode::WallClock) return {framesPlayed(), clock_()};
    for (;;) {
        const std::uint32_t before = positionSequence_.load(std::memory_order_acquire);
        const std::int64_t frames = framesRendered_.load(std::memory_order_relaxed);
        const std::int64_t at = renderedAt_.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (!(before & 1) && positionSequence_.load(std::memory_order_relaxed) == before)
            return {frames, std::chrono::nanoseconds(at ? at : clockStart_.count())};
    }
}

std::int64_t Mixer::framesPlayed() const {
    if (mode_ != Mode::WallClock) return framesRendered_.load(std::memory_order_acquire);
    // Whole seconds apart from the rest, so that the product cannot overflow.
    const std::int64_t ns = (clock_() - clockStart_).count();
    constexpr std::int64_t perSecond = 1'000'000'000;
    return ns / perSecond * sampleRate + ns % perSecond * sampleRate / perSecond;
}

void Mixer::update(const std::vector<clips::HeardSound>& heard, std::optional<std::int64_t> heardFrom) {
    if (mode_ == Mode::WallClock) return;  // nothing is mixed, so nothing is decoded
    // The decoder is woken only for work: a tick that changes nothing heard
    // costs it no wake-up.
    if (voices_.update(heard, heardFrom.value_or(framesPlayed())) && mode_ == Mode::Device) wakeDecoder();
}

std::optional<std::chrono::microseconds> Mixer::pump() {
    if (mode_ == Mode::Manual) return voices_.pump();
    if (mode_ == Mode::Device) wakeDecoder();
    return std::nullopt;
}

void Mixer::serviceGenerated() {
    if (mode_ == Mode::WallClock) {
        const std::int64_t now = framesPlayed();
        generated_.discard(now - wallFramesServiced_);
        wallFramesServiced_ = now;
    }
    generated_.service();
}

void Mixer::setVolume(double factor) {
    if (std::isnan(factor)) {
        std::cerr << "audio: master volume must be a number from 0 to 1, got nan; it stays " << volume() << "\n";
        return;
    }
    if (factor < 0 || factor > 1) {
        std::cerr << "audio: master volume " << factor << " is outside 0 to 1; clamped\n";
        factor = std::clamp(factor, 0.0, 1.0);
    }
    volume_.store(factor, std::memory_order_relaxed);
}

}  // namespace audio
