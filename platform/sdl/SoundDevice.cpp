/*
 * Drives the mixer from SDL's playback callback, and when the device is lost and cannot be
 * reopened, from a thread that renders at the clock's pace and discards the sound. Without a
 * device from the start, the mixer runs in wall-clock mode and nothing here calls its render().
 * Callback and thread do not overlap, because the device is closed before the thread starts. The
 * destructor ends both before it drops the mixer they use.
 */
#include "platform/sdl/SoundDevice.h"

#include <chrono>
#include <iostream>
#include <vector>

#include "platform/audio/AudioFormat.h"

namespace sdl {

SoundDevice::SoundDevice(std::shared_ptr<const clips::Library> library, audio::Mixer::Clock wallClock) {
    std::string failure;
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!subsystem_) failure = SDL_GetError();
    else device_ = openDevice(failure);
    if (!device_)
        std::cerr << "course: no sound device (" << (failure.empty() ? "unknown error" : failure)
                  << "); running silent\n";
    audio::Mixer::Options options;
    options.mode = device_ ? audio::Mixer::Mode::Device : audio::Mixer::Mode::WallClock;
    options.clock = std::move(wallClock);
    mixer_ = std::make_unique<audio::Mixer>(std::move(library), std::move(options));
    // Opened paused: the callback may run only once the mixer is there.
    if (device_) SDL_PauseAudioDevice(device_, 0);
}

SoundDevice::~SoundDevice() {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for a callback under way
    stopPump_ = true;
    if (pump_.joinable()) pump_.join();
    mixer_.reset();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SDL_AudioDeviceID SoundDevice::openDevice(std::string& failure) {
    SDL_AudioSpec want{};
    want.freq = audio::sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = audio::outputChannels;
    want.samples = bufferFrames;
    want.callback = &SoundDevice::render;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, so
    // the mixer always renders its one format.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!id) failure = SDL_GetError();
    return id;
}

void SoundDevice::render(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SoundDevice*>(self);
    // A frame is one float per channel: with two channels, 4096 bytes are 512 frames.
    const int frames = bytes / int(sizeof(float) * audio::outputChannels);
    device->mixer_->render(reinterpret_cast<float*>(stream), frames);
}

void SoundDevice::deviceRemoved(SDL_AudioDeviceID id) {
    if (!device_ || id != device_) return;
    SDL_CloseAudioDevice(device_);
    std::string failure;
    // No device is named, so the system's default takes over if there is one. The mixer is kept as
    // it is.
    device_ = openDevice(failure);
    if (device_) {
        SDL_PauseAudioDevice(device_, 0);
        return;
    }
    std::cerr << "course: the sound device went away (" << failure << "); running silent\n";
    // The mixer was made in Device mode, so its render() calls must go on. device_ is now 0, so a
    // later removal event returns early and the thread starts once at most.
    pump_ = std::thread([this] { pumpSilently(); });
}

void SoundDevice::pumpSilently() {
    using Clock = std::chrono::steady_clock;
    std::vector<float> scratch(std::size_t(bufferFrames) * audio::outputChannels);
    const auto start = Clock::now();
    std::int64_t rendered = 0;
    while (!stopPump_.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Counted from the start, not from the last turn, so late wake-ups do not add up. At 44100
        // frames a second, 5 ms make 220 frames due and 10 ms make 441, so the second turn renders
        // 221.
        const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        const std::int64_t due = elapsed * audio::sampleRate / 1'000'000;
        while (rendered < due) {
            // scratch holds bufferFrames frames, so a longer backlog is rendered in several
            // pieces.
            const int frames = int(std::min<std::int64_t>(bufferFrames, due - rendered));
            mixer_->render(scratch.data(), frames);
            rendered += frames;
        }
    }
}

}  // namespace sdl
