#pragma once
// The sound device and the mixer it plays: 44.1 kHz stereo float32, the
// device's callback calling the mixer's render(). Without a device the mixer
// runs on the wall clock, so the clip clock keeps time and the course runs
// on silent. The device is closed before the mixer goes, so the callback
// never sees a mixer that is being destroyed.

#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/audio/Mixer.h"
#include "platform/clips/Library.h"

namespace sdl {

class SoundDevice {
public:
    // Frames per device callback (46 ms): the audio thread wakes 21.5
    // times a second. Ticks do not follow the blocks (the device clock
    // estimates the count between callbacks), so the size sets only the
    // sound's output latency: up to one block until the callback that mixes
    // a tick's sound, then the block in the device, 46–93 ms in all.
    static constexpr int bufferFrames = 2048;

    // `wallClock` paces the mixer when no device opens.
    SoundDevice(std::shared_ptr<const clips::Library> library, audio::Mixer::Clock wallClock);
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    bool open() const { return device_ != 0; }
    SDL_AudioDeviceID id() const { return device_; }
    audio::Mixer& mixer() { return *mixer_; }

    // Main thread, on SDL_AUDIODEVICEREMOVED: the default device takes over
    // (headphones pulled out); failing that, the mixer is rendered into
    // nothing at the real rate, because the clip clock is the mixer's count
    // and must not stop with the device.
    void deviceRemoved(SDL_AudioDeviceID id);
    bool playingIntoNothing() const { return pump_.joinable(); }

private:
    static void render(void* self, Uint8* stream, int bytes);
    SDL_AudioDeviceID openDevice(std::string& failure);
    void pumpSilently();

    bool subsystem_ = false;
    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<audio::Mixer> mixer_;
    std::thread pump_;
    std::atomic<bool> stopPump_{false};
};

}  // namespace sdl
