#pragma once
// The microphone: permission, settings and capture of mono 32-bit float
// samples at 44.1 kHz, delivered in blocks on the main thread.

#include <functional>
#include <span>

namespace services {

enum class Permission { Granted, Denied, Undetermined };

class Microphone {
public:
    using BlockHandler = std::function<void(std::span<const float>)>;
    virtual ~Microphone() = default;
    virtual Permission permission() const = 0;
    // Whether there is a device to capture from: without one, an attached
    // handler receives nothing.
    virtual bool present() const = 0;
    // Shows the platform's prompt; the answer arrives later, if at all.
    virtual void requestPermission() = 0;
    // Silence level and gain on the platform's 0 to 100 scale; rate in kHz
    // as the platform names it (44 is 44.1 kHz).
    virtual void setSilenceLevel(double level) = 0;
    virtual void setGain(double gain) = 0;
    virtual void setRate(int kiloHertz) = 0;
    // Capture runs while a handler is attached.
    virtual void attach(BlockHandler) = 0;
    virtual void detach() = 0;
};

}  // namespace services
