/*
 * Carries captured sound from SDL's audio thread to the course's handler. captured() puts raw
 * samples into ring_ and counts those that did not fit; service(), on the main thread, copies out
 * what is there, applies gain and silence level and calls the handler. close() empties the ring,
 * so setRate() and deviceRemoved() call service() first, or the waiting samples would be lost.
 */
#include "platform/sdl/SdlMicrophone.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace sdl {

// The peak is taken after gain and clamping, so gain also moves the silence threshold. With level
// 10, a raw peak of 0.08 is silence at gain 50 (8 is below 10) but is delivered at gain 100 (16).
// The samples are changed in place even when the result is false.
bool shapeCapturedBlock(std::span<float> samples, double gain, double silenceLevel) {
    const float factor = static_cast<float>(gain / 50.0);
    float peak = 0;
    for (float& s : samples) {
        s = std::clamp(s * factor, -1.0f, 1.0f);
        peak = std::max(peak, std::fabs(s));
    }
    return silenceLevel <= 0 || peak * 100.0f >= silenceLevel;
}

int captureSampleRate(int kiloHertz) {
    switch (kiloHertz) {
        case 5: return 5512;
        case 11: return 11025;
        case 22: return 22050;
        case 44: return 44100;
        // Other settings are plain thousands: 8 gives 8000. Zero and negative ones give 44100.
        default: return kiloHertz > 0 ? kiloHertz * 1000 : 44100;
    }
}

SdlMicrophone::SdlMicrophone() { subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }

SdlMicrophone::~SdlMicrophone() {
    close();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

services::Permission SdlMicrophone::permission() const {
    if (!subsystem_) return services::Permission::Denied;
    // -1: the driver cannot list its devices, which says nothing about
    // whether one is there; opening will tell.
    return SDL_GetNumAudioDevices(1) != 0 ? services::Permission::Granted : services::Permission::Denied;
}

bool SdlMicrophone::present() const { return subsystem_ && !openFailed_ && SDL_GetNumAudioDevices(1) != 0; }

void SdlMicrophone::setSilenceLevel(double level) {
    // std::clamp would let NaN through, since every comparison with it is false.
    silenceLevel_ = std::isnan(level) ? 0 : std::clamp(level, 0.0, 100.0);
}

void SdlMicrophone::setGain(double gain) { gain_ = std::isnan(gain) ? 50 : std::clamp(gain, 0.0, 100.0); }

void SdlMicrophone::setRate(int kiloHertz) {
    rate_ = captureSampleRate(kiloHertz);
    // A capture under way moves to the new rate; what it held is kept.
    if (device_ && deviceRate_ != rate_) {
        service();
        close();
        // The handler may have detached during service(); then the capture stays closed.
        if (handler_) open();
    }
}

void SdlMicrophone::attach(BlockHandler handler) {
    handler_ = std::move(handler);
    // With a capture already open only the handler changes, and samples still in the ring go to
    // the new one.
    if (handler_ && !device_) open();
}

void SdlMicrophone::detach() {
    handler_ = nullptr;
    close();
}

void SdlMicrophone::open() {
    if (!subsystem_) {
        if (!reportedFailure_) std::cerr << "course: no microphone (no sound system); recording stays silent\n";
        reportedFailure_ = true;
        return;
    }
    // With no capture device listed there is nothing to try: present() says
    // so, and the course tells the learner.
    if (SDL_GetNumAudioDevices(1) == 0) return;
    SDL_AudioSpec want{};
    want.freq = rate_;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlMicrophone::captured;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts whatever the hardware does to this.
    device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    openFailed_ = !device_;
    if (!device_) {
        if (!reportedFailure_)
            std::cerr << "course: no microphone (" << SDL_GetError() << "); recording stays silent\n";
        reportedFailure_ = true;
        return;
    }
    deviceRate_ = rate_;
    // The device opens paused, so the ring is emptied before the callback can write to it.
    ring_.reset();
    SDL_PauseAudioDevice(device_, 0);
}

void SdlMicrophone::close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);  // waits for a callback under way
    device_ = 0;
    ring_.reset();
}

void SdlMicrophone::deviceRemoved(SDL_AudioDeviceID id) {
    if (!device_ || id != device_) return;
    service();
    close();
    if (!reportedFailure_) std::cerr << "course: the microphone went away; recording stays silent\n";
    reportedFailure_ = true;
}

void SdlMicrophone::captured(void* self, Uint8* stream, int bytes) {
    auto* mic = static_cast<SdlMicrophone*>(self);
    const std::size_t count = std::size_t(bytes) / sizeof(float);
    const std::size_t taken = mic->ring_.write(reinterpret_cast<const float*>(stream), count);
    // Relaxed order is enough: this is only a count, and no other data is read on the strength of
    // it.
    if (taken < count) mic->overrun_.fetch_add(count - taken, std::memory_order_relaxed);
}

void SdlMicrophone::service() {
    if (!device_) return;
    // The end is fixed here; samples that arrive during the copy wait for the next turn.
    const std::uint64_t from = ring_.readPosition(), to = ring_.published();
    if (to == from) return;
    block_.resize(std::size_t(to - from));
    std::size_t copied = 0;
    // The ring may hand out the range in more than one piece where it wraps round, hence the loop.
    while (copied < block_.size()) {
        auto piece = ring_.contiguous(from + copied, block_.size() - copied);
        std::copy(piece.begin(), piece.end(), block_.begin() + std::ptrdiff_t(copied));
        copied += piece.size();
    }
    ring_.consumeTo(to);
    if (!reportedOverrun_ && overrun_.load(std::memory_order_relaxed) > 0) {
        std::cerr << "course: the microphone delivered faster than the course could take; some samples were lost\n";
        reportedOverrun_ = true;
    }
    if (!shapeCapturedBlock(block_, gain_, silenceLevel_)) return;
    // The handler may detach (and so close the device) while it runs.
    BlockHandler handler = handler_;
    // The span points into block_, which the next delivery overwrites: a handler that keeps
    // samples must copy them.
    if (handler) handler(std::span<const float>(block_));
}

}  // namespace sdl
