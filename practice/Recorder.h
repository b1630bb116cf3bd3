#pragma once
// The voice recorder: one take at a time, recorded from the microphone into
// memory and played back through the generated-sound output. Nothing is
// stored or sent; each opening of the panel starts without a take.

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/clips/Stage.h"
#include "platform/services/Services.h"

namespace practice {

struct RecorderStatus {
    bool recMode = false, playMode = false;
    std::size_t recorded = 0, take = 0, readPosition = 0;
};

class Recorder {
public:
    Recorder(clips::Stage& stage, services::Microphone& microphone, services::SoundOutput& sound);

    // Binds the panel's frame actions.
    void install();
    RecorderStatus status() const;

    // The recorder's operations, as the panel's controls and the platform
    // call them.
    void setUp();
    void init();
    void onRecord();
    void onPlay();
    void startRecord();
    void micSampleDataHandler(std::span<const float> block);
    void stopRecord();
    void playSound();
    void playbackSampleHandler(std::vector<float>& interleaved);
    void stopSound();
    void onSC();
    void showPlayUI();
    void hidePlayUI();

private:
    void setRecordControlVisible(bool visible);
    // Ends a capture or a playback still under way, so that the microphone
    // never records behind a closed panel.
    void endActivity();

    clips::Stage& stage_;
    services::Microphone& mic_;
    services::SoundOutput& sound_;
    bool recMode_ = false, playMode_ = false;
    std::vector<float> soundBytes_;  // the recording under way
    std::vector<float> soundO_;      // the take
    std::size_t readPosition_ = 0;
    std::optional<services::SoundOutput::ChannelId> ch_;
};

}  // namespace practice
