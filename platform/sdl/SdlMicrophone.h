#pragma once
// The microphone through SDL's capture devices. The capture callback only
// copies into a lock-free ring; the main loop hands what arrived to the
// course's handler in one block per turn, so every handler still runs on the
// one thread. Capture is open only while a handler is attached.

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/SampleRing.h"
#include "platform/services/Microphone.h"

namespace sdl {

// The settings applied to captured samples: gain 50 is unity (gain / 50 is
// the factor); with a silence level above 0 a block whose loudest sample
// stays below level / 100 of full scale is silence and not delivered.
// Returns false for such a block.
bool shapeCapturedBlock(std::span<float> samples, double gain, double silenceLevel);

// The sample rate of a rate setting in kHz as the platform names them
// (11 is 11025, 44 is 44100); other values are taken as kHz.
int captureSampleRate(int kiloHertz);

class SdlMicrophone final : public services::Microphone {
public:
    SdlMicrophone();
    ~SdlMicrophone() override;
    SdlMicrophone(const SdlMicrophone&) = delete;
    SdlMicrophone& operator=(const SdlMicrophone&) = delete;

    // A desktop asks nobody: the microphone is granted when there is one.
    services::Permission permission() const override;
    // A capture device is listed and the last try to open one did not fail.
    bool present() const override;
    void requestPermission() override { ++requests_; }
    void setSilenceLevel(double level) override;
    void setGain(double gain) override;
    void setRate(int kiloHertz) override;
    void attach(BlockHandler handler) override;
    void detach() override;

    // Main thread, every loop turn: delivers what was captured since.
    void service();
    // Main thread, on SDL_AUDIODEVICEREMOVED: a capture from that device
    // ends, said once; what it delivered is kept.
    void deviceRemoved(SDL_AudioDeviceID id);

    int requests() const { return requests_; }
    bool capturing() const { return device_ != 0; }

private:
    static void captured(void* self, Uint8* stream, int bytes);
    void open();
    void close();

    bool subsystem_ = false;
    int requests_ = 0;
    double silenceLevel_ = 0, gain_ = 50;
    int rate_ = 44100;
    BlockHandler handler_;
    SDL_AudioDeviceID device_ = 0;
    int deviceRate_ = 0;
    bool reportedFailure_ = false;
    bool openFailed_ = false;
    // About three seconds: the loop drains it thirty times a second.
    audio::SampleRing ring_{1u << 17};
    std::atomic<std::uint64_t> overrun_{0};
    bool reportedOverrun_ = false;
    std::vector<float> block_;
};

}  // namespace sdl
