#pragma once
// The mixer: one 44.1 kHz stereo float output (see AudioFormat.h) made of
// every timeline sound the stage says is heard, the generated-sound channel
// and the master volume. It knows nothing of the sound device: the device
// calls render() from its own thread, and the main thread calls update(),
// serviceGenerated() and the service interfaces.
//
// The device's clock is the course's clock: the main loop runs the stage's
// tick() each time another Library::samplesPerFrame() frames have been
// played (framesPlayed()), and voices are tied to the same count, so frames
// and speech never drift apart:
//
//     while (mixer.framesPlayed() >= nextTick) {
//         stage.tick();
//         mixer.update(stage.heardSounds(), nextTick);
//         nextTick += library.samplesPerFrame();
//     }
//     mixer.serviceGenerated();

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/audio/AudioFormat.h"
#include "platform/audio/GeneratedChannel.h"
#include "platform/audio/TimelineVoices.h"
#include "platform/clips/Library.h"
#include "platform/clips/Stage.h"
#include "platform/services/SoundOutput.h"

namespace audio {

class Mixer final : public services::SoundOutput, public services::MasterVolume {
public:
    enum class Mode {
        // A sound device calls render(); a decoder thread of the mixer keeps
        // the voices filled.
        Device,
        // The caller drives render() and pump() itself, on any one thread:
        // tests, benchmarks, offline rendering.
        Manual,
        // No device: the clock follows the wall clock and nothing is mixed.
        // Generated sound still passes in real time, so its requests and
        // completion notices come as they would with a device.
        WallClock,
    };
    // Time since any fixed point; for the wall-clock mode.
    using Clock = std::function<std::chrono::nanoseconds()>;

    struct Options {
        Mode mode = Mode::Device;
        Clock clock;  // empty: std::chrono::steady_clock
    };

    Mixer(std::shared_ptr<const clips::Library> library, Options options);
    ~Mixer() override;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    Mode mode() const { return mode_; }

    // Audio thread. Fills `frames` stereo frames; never blocks, allocates or
    // touches a file. The device must stop calling it before the mixer goes.
    void render(float* out, int frames);

    // Main thread, after every tick: what the stage hears now
    // (Stage::heardSounds()). `heardFrom` is the device frame from which the
    // list holds, normally the frame count at which the tick was due; by
    // default, the next frame the device will ask for.
    void update(const std::vector<clips::HeardSound>& heard, std::optional<std::int64_t> heardFrom = std::nullopt);
    // Frames the device has consumed (or, without one, the wall clock's worth).
    std::int64_t framesPlayed() const;
    // The count with the time on the mixer's clock at which it was reached:
    // with a device, when its last block was rendered (the count moves only
    // then); without one, now.
    struct Position {
        std::int64_t frames = 0;
        std::chrono::nanoseconds at{};
    };
    Position position() const;
    // Main thread, every loop turn: feeds the generated-sound channel and
    // delivers its completion notice.
    void serviceGenerated();
    // Manual mode: opens, seeks and decodes now what update() asked for, and
    // says how long until the rings want topping up again (none: not before
    // update() brings more work). In the device mode it only wakes the
    // decoder thread.
    std::optional<std::chrono::microseconds> pump();
    // Decoders open now; only voices that are heard have one.
    int openDecoders() const { return voices_.openDecoders(); }

    // services::SoundOutput
    void setSupplier(Supplier supplier) override { generated_.setSupplier(std::move(supplier)); }
    void clearSupplier() override { generated_.clearSupplier(); }
    ChannelId startChannel() override { return generated_.startChannel(); }
    void stopChannel(ChannelId channel) override { generated_.stopChannel(channel); }
    void onComplete(ChannelId channel, std::function<void()> handler) override {
        generated_.onComplete(channel, std::move(handler));
    }
    void clearOnComplete(ChannelId channel) override { generated_.clearOnComplete(channel); }

    // services::MasterVolume: a factor on everything mixed, from the next
    // block on; out-of-range factors are clamped to 0…1.
    void setVolume(double factor) override;
    double volume() const override { return volume_.load(std::memory_order_relaxed); }

private:
    void decoderLoop();
    void wakeDecoder();

    const Mode mode_;
    Clock clock_;
    std::chrono::nanoseconds clockStart_{};
    std::int64_t wallFramesServiced_ = 0;

    TimelineVoices voices_;
    GeneratedChannel generated_;
    std::atomic<double> volume_{1.0};
    std::atomic<std::int64_t> framesRendered_{0};
    // The clock when framesRendered_ last moved; both are read under a
    // sequence count, so a reader never pairs a count with another block's time.
    std::atomic<std::int64_t> renderedAt_{0};
    std::atomic<std::uint32_t> positionSequence_{0};

    std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool wakeRequested_ = false;
    bool quitting_ = false;
    std::thread decoder_;
};

}  // namespace audio
