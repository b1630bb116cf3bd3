#pragma once
// A small course for the mixer's tests: a root clip of 60 frames (or as
// many as asked) that starts stopped, the sounds the test lays on its
// frames, a stage and a mixer in manual mode, so the test thread drives
// decoding and the device itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/clips/Stage.h"
#include "tests/audio/OggFiles.h"

namespace audiotest {

inline constexpr int perFrame = 1470;
// Vorbis decodes to the same floats whichever way it is read; the margin only
// absorbs the mixer's own float arithmetic.
inline constexpr float tolerance = 1e-5f;

class MixerRig {
public:
    explicit MixerRig(int rootFrames = 60) {
        clips::Symbol root;
        root.name = "root";
        root.frameCount = rootFrames;
        root.startsStopped = true;
        library_->symbols.push_back(root);
        library_->rootSymbol = 0;
    }

    // Writes the signal as a sound of the library; returns its index.
    int addSound(const std::string& name, const std::vector<float>& signal) {
        const auto path = scratchFolder() / (name + ".ogg");
        writeOgg(path, signal);
        const int index = addSoundFile(name, path.string(), std::int64_t(signal.size()));
        reference_.back() = decodeOgg(path);
        return index;
    }
    // A sound whose file is whatever lies at `path`, if anything.
    int addSoundFile(const std::string& name, const std::string& path, std::int64_t samples) {
        library_->sounds.push_back({name, path, samples});
        reference_.emplace_back();
        return int(library_->sounds.size()) - 1;
    }
    void lay(int sound, int firstFrame, int lastFrame) {
        library_->symbols[0].sounds.push_back({sound, firstFrame, lastFrame});
    }

    void begin(audio::Mixer::Options options = {audio::Mixer::Mode::Manual, {}}) {
        library_->finish();
        stage_ = std::make_unique<clips::Stage>(library_);
        stage_->start();
        mixer_ = std::make_unique<audio::Mixer>(library_, std::move(options));
    }

    clips::Stage& stage() { return *stage_; }
    clips::ClipHandle root() { return stage_->root(); }
    audio::Mixer& mixer() { return *mixer_; }
    // The sound as vorbisfile decodes it.
    const std::vector<float>& reference(int sound) const { return reference_[std::size_t(sound)]; }

    void hear(std::optional<std::int64_t> from = std::nullopt) { mixer_->update(stage_->heardSounds(), from); }
    std::vector<float> render(int frames) {
        std::vector<float> out(std::size_t(frames) * 2);
        mixer_->render(out.data(), frames);
        return out;
    }

    // Plays like a device and a main loop would: blocks of uneven sizes, a
    // tick each time another frame's worth has been played, decoding after
    // each block. The blocks add up to whole frames, so every tick falls on
    // a block boundary.
    std::vector<float> playLikeDevice(int ticks, bool decode = true) {
        static constexpr int blocks[] = {300, 700, 470};
        std::vector<float> out;
        for (int t = 0; t < ticks; ++t) {
            for (int size : blocks) {
                const auto block = render(size);
                out.insert(out.end(), block.begin(), block.end());
                if (decode) mixer_->pump();
            }
            stage_->tick();
            hear(mixer_->framesPlayed());
        }
        return out;
    }

private:
    std::shared_ptr<clips::Library> library_ = std::make_shared<clips::Library>();
    std::vector<std::vector<float>> reference_;
    std::unique_ptr<clips::Stage> stage_;
    std::unique_ptr<audio::Mixer> mixer_;
};

// Both channels of `out` from frame `at` on, for `count` frames, equal
// `expected(i)` for i = 0…count-1.
template <typename Expected>
::testing::AssertionResult framesAre(const std::vector<float>& out, std::size_t at, std::size_t count,
                                     Expected expected) {
    if ((at + count) * 2 > out.size())
        return ::testing::AssertionFailure() << "only " << out.size() / 2 << " frames were rendered";
    for (std::size_t i = 0; i < count; ++i) {
        const float want = expected(i);
        const float left = out[2 * (at + i)], right = out[2 * (at + i) + 1];
        if (std::fabs(left - want) > tolerance || std::fabs(right - want) > tolerance)
            return ::testing::AssertionFailure() << "frame " << at + i << ": expected " << want
                                                 << " on both channels, got " << left << " / " << right;
    }
    return ::testing::AssertionSuccess();
}

// The stretch of the decoded sound from sample `from` on.
inline auto soundFrom(const std::vector<float>& reference, std::size_t from) {
    return [&reference, from](std::size_t i) { return reference.at(from + i); };
}
inline auto silence() {
    return [](std::size_t) { return 0.0f; };
}

}  // namespace audiotest
