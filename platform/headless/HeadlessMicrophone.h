#pragma once
// A microphone whose permission and blocks come from the script. Sample k,
// counted from 1 over the whole run, has the value k / 1048576, so a script
// can tell exactly which samples reached a take.

#include <cstdint>
#include <optional>
#include <span>

#include "platform/services/Microphone.h"

namespace headless {

class HeadlessMicrophone : public services::Microphone {
public:
    services::Permission permission() const override { return permission_; }
    bool present() const override { return present_; }
    void requestPermission() override { ++requests_; }
    void setSilenceLevel(double level) override { silence_ = level; }
    void setGain(double gain) override { gain_ = gain; }
    void setRate(int kiloHertz) override { rate_ = kiloHertz; }
    void attach(BlockHandler handler) override { handler_ = std::move(handler); }
    void detach() override { handler_ = nullptr; }

    void setPermission(services::Permission p) { permission_ = p; }
    void setPresent(bool present) { present_ = present; }
    // One block of `count` samples, to the attached handler (dropped if
    // none, or with no device present).
    void deliver(std::size_t count);
    // One block of exactly these samples, counted like any others.
    void deliver(std::span<const float> samples);

    int requests() const { return requests_; }
    std::optional<double> silenceLevel() const { return silence_; }
    std::optional<double> gain() const { return gain_; }
    std::optional<int> rate() const { return rate_; }
    bool capturing() const { return static_cast<bool>(handler_); }

private:
    services::Permission permission_ = services::Permission::Granted;
    bool present_ = true;
    int requests_ = 0;
    std::optional<double> silence_, gain_;
    std::optional<int> rate_;
    BlockHandler handler_;
    std::uint64_t delivered_ = 0;
};

}  // namespace headless
