#pragma once
// The sound device and the mixer it plays: 44.1 kHz stereo float32, the
// device's callback calling the mixer's render(). Without a device the mixer
// runs on the wall clock, so the clip clock keeps time and the course runs
// on silent. The device is closed before the mixer goes, so the callback
// never sees a mixer that is being destroyed.

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/audio/Mixer.h"
#include "platform/clips/Library.h"

namespace sdl {

class SoundDevice {
public:
    // Frames per device callback: small enough that ticks paced by the
    // device's count come within a few milliseconds of their time.
    static constexpr int bufferFrames = 1024;

    // `wallClock` paces the mixer when no device opens.
    SoundDevice(std::shared_ptr<const clips::Library> library, audio::Mixer::Clock wallClock);
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    bool open() const { return device_ != 0; }
    audio::Mixer& mixer() { return *mixer_; }

private:
    static void render(void* self, Uint8* stream, int bytes);

    bool subsystem_ = false;
    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<audio::Mixer> mixer_;
};

}  // namespace sdl
