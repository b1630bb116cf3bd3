#pragma once
// The voice recorder: one take at a time, recorded from the microphone into
// memory and played back through the generated-sound output. Nothing is
// stored or sent; each opening of the panel starts without a take.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/Installer.h"
#include "platform/clips/Stage.h"
#include "platform/services/Services.h"
#include "practice/SampleChunks.h"

namespace practice {

// The longest recording: 10 minutes at 44.1 kHz. A recording that reaches
// it ends as if the record control were clicked.
inline constexpr std::size_t maxRecordSamples = 26'460'000;
inline constexpr int recordRate = 44100;

struct RecorderStatus {
    bool recMode = false, playMode = false;
    std::size_t recorded = 0, take = 0, readPosition = 0;
};

class Recorder {
public:
    Recorder(clips::Stage& stage, services::Microphone& microphone, services::SoundOutput& sound);
    // Detaches from the microphone and the sound output whatever of its own
    // is still attached, so that neither calls into a recorder that is gone.
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Binds the panel's frame actions.
    void install();
    RecorderStatus status() const;

private:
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

    enum class MicState { Ready, Missing, Refused };

    void setRecordControlVisible(bool visible);
    // Says in words when there is nothing to record from, and keeps
    // "Recording…" and the level meter out of sight then.
    void showMicState();
    void showMeter();
    void showLevel(std::span<const float> block);
    void showTimes();
    void endAtTheBound();
    // Ends a capture or a playback still under way, so that the microphone
    // never records behind a closed panel.
    void endActivity();

    clips::Stage& stage_;
    content::Wiring wireControls_;  // the exit, record and play controls, checked at install
    services::Microphone& mic_;
    services::SoundOutput& sound_;
    bool recMode_ = false, playMode_ = false;
    SampleChunks soundBytes_;  // the recording under way
    SampleChunks soundO_;      // the take
    std::size_t readPosition_ = 0;
    std::optional<services::SoundOutput::ChannelId> playbackChannel_;  // while a take plays
    bool micReady_ = true;
    MicState micStateSaid_ = MicState::Ready;  // what stderr was last told of the microphone
};

}  // namespace practice
