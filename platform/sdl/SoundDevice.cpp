#include "platform/sdl/SoundDevice.h"

#include <iostream>

#include "platform/audio/AudioFormat.h"

namespace sdl {

SoundDevice::SoundDevice(std::shared_ptr<const clips::Library> library, audio::Mixer::Clock wallClock) {
    std::string failure;
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!subsystem_) {
        failure = SDL_GetError();
    } else {
        SDL_AudioSpec want{};
        want.freq = audio::sampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = audio::outputChannels;
        want.samples = bufferFrames;
        want.callback = &SoundDevice::render;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the hardware wants,
        // so the mixer always renders its one format.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!device_) failure = SDL_GetError();
    }
    if (!device_) {
        std::cerr << "course: no sound device (" << (failure.empty() ? "unknown error" : failure)
                  << "); running silent\n";
    }
    audio::Mixer::Options options;
    options.mode = device_ ? audio::Mixer::Mode::Device : audio::Mixer::Mode::WallClock;
    options.clock = std::move(wallClock);
    mixer_ = std::make_unique<audio::Mixer>(std::move(library), std::move(options));
    // Opened paused: the callback may run only once the mixer is there.
    if (device_) SDL_PauseAudioDevice(device_, 0);
}

SoundDevice::~SoundDevice() {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for a callback under way
    mixer_.reset();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundDevice::render(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SoundDevice*>(self);
    const int frames = bytes / int(sizeof(float) * audio::outputChannels);
    device->mixer_->render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace sdl
