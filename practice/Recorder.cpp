#include "practice/Recorder.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "content/Layouts.h"
#include "content/Names.h"
#include "content/SharedActions.h"

namespace practice {

namespace N = content::names;
namespace R = content::layout::recorder;

namespace {

// "m:ss" of a count of samples, whole seconds.
std::string clockTime(std::size_t samples) {
    const std::size_t seconds = samples / std::size_t(recordRate);
    const std::size_t s = seconds % 60;
    return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

const std::string boundReached = "Stopped at 10 minutes, the longest a recording can be.";

}  // namespace

Recorder::Recorder(clips::Stage& stage, services::Microphone& microphone, services::SoundOutput& sound)
    : stage_(stage), mic_(microphone), sound_(sound) {}

Recorder::~Recorder() {
    if (recMode_) mic_.detach();
    if (playbackChannel_) stopSound();
}

void Recorder::install() {
    const content::Installer in(stage_, "practice.recorder");
    clips::Stage* s = &stage_;
    wireControls_ = content::together({
        in.playOnHover(N::recorderExit),
        in.onClick(N::recorderExit, "close the recorder",
                   [this, s] {
                       endActivity();
                       s->at(N::recorderPanel).gotoAndPlay(R::closingFirst);
                   }),
        in.onClick(N::recordButton, "record or stop recording", [this] { onRecord(); }),
        in.onClick(N::playTakeButton, "play or stop the take", [this] { onPlay(); }),
    });
    in.onFrame(N::recorderPanel, R::rest, "rest", [](clips::ClipHandle self) { self.stop(); });
    in.onFrame(N::recorderPanel, R::open, "open: set up", [this](clips::ClipHandle) { setUp(); });
}

RecorderStatus Recorder::status() const {
    return RecorderStatus{recMode_, playMode_, soundBytes_.size(), soundO_.size(), readPosition_};
}

void Recorder::setUp() {
    stage_.at(N::recorderPanel).stop();
    endActivity();
    soundBytes_ = {};
    soundO_ = {};
    readPosition_ = 0;
    sound_.clearSupplier();
    recMode_ = playMode_ = false;
    stage_.at(N::recordLabel).setTakesPointer(false);
    stage_.at(N::playTakeLabel).setTakesPointer(false);
    wireControls_();
    hidePlayUI();
    init();
    stage_.at(N::levelMeter).gotoAndStop(R::meterSilent);
    showTimes();
    showMicState();
}

// Silence level 0: no input counts as silence, so capture delivers blocks
// continuously, quiet or not.
void Recorder::init() {
    mic_.setSilenceLevel(0);
    mic_.setGain(50);
    mic_.setRate(44);
}

void Recorder::onRecord() {
    if (!recMode_) {
        recMode_ = true;
        stage_.at(N::recordLabel).gotoAndStop(R::faceActive);
        stage_.at(N::recordMessage).gotoAndPlay(R::faceActive);
        startRecord();
        showMicState();
    } else {
        recMode_ = false;
        stage_.at(N::recordLabel).gotoAndStop(R::faceIdle);
        stage_.at(N::recordMessage).gotoAndStop(R::faceIdle);
        stopRecord();
        showPlayUI();
    }
    stage_.at(N::levelMeter).gotoAndStop(R::meterSilent);
    showTimes();
}

void Recorder::onPlay() {
    if (!playMode_) {
        playMode_ = true;
        stage_.at(N::playTakeLabel).gotoAndStop(R::faceActive);
        stage_.at(N::playTakeMessage).gotoAndPlay(R::faceActive);
        setRecordControlVisible(false);
        playSound();
    } else {
        playMode_ = false;
        stage_.at(N::playTakeLabel).gotoAndStop(R::faceIdle);
        stage_.at(N::playTakeMessage).gotoAndStop(R::faceIdle);
        setRecordControlVisible(true);
        stopSound();
    }
    showTimes();
}

void Recorder::startRecord() {
    mic_.attach([this](std::span<const float> block) { micSampleDataHandler(block); });
}

// The buffer grows by whole chunks, to the bound and no further.
void Recorder::micSampleDataHandler(std::span<const float> block) {
    const std::size_t taken = std::min(block.size(), maxRecordSamples - soundBytes_.size());
    soundBytes_.append(block.first(taken));
    showLevel(block.first(taken));
    showTimes();
    if (soundBytes_.size() == maxRecordSamples) endAtTheBound();
}

// Ends the recording as the record control does. A playback of the take
// under way ends first, so the take is never replaced while it plays.
void Recorder::endAtTheBound() {
    if (playMode_) onPlay();
    onRecord();
    stage_.at(N::recorderState).setText(boundReached);
}

// The new take replaces the previous one, and a following playback starts
// at its beginning. The record buffer itself becomes the take, so a
// recording never exists twice, and the next one starts from nothing.
void Recorder::stopRecord() {
    mic_.detach();
    soundO_ = std::move(soundBytes_);
    readPosition_ = 0;
    soundBytes_ = {};
}

void Recorder::playSound() {
    sound_.setSupplier([this](std::vector<float>& out) { playbackSampleHandler(out); });
    playbackChannel_ = sound_.startChannel();
    sound_.onComplete(*playbackChannel_, [this] { onSC(); });
}

// Each recorded sample goes to both channels: the take plays at the speed
// and pitch at which it was recorded. No silence is added, no wrap-around.
void Recorder::playbackSampleHandler(std::vector<float>& out) {
    for (int n = 0; n < services::SoundOutput::maxFramesPerRequest && readPosition_ < soundO_.size(); ++n) {
        const float sample = soundO_[readPosition_++];
        out.push_back(sample);
        out.push_back(sample);
    }
    showTimes();
}

void Recorder::stopSound() {
    sound_.clearSupplier();
    if (playbackChannel_) {
        sound_.stopChannel(*playbackChannel_);
        sound_.clearOnComplete(*playbackChannel_);
        playbackChannel_.reset();
    }
}

void Recorder::onSC() {
    stopSound();
    readPosition_ = 0;
    playMode_ = false;
    stage_.at(N::playTakeLabel).gotoAndStop(R::faceIdle);
    stage_.at(N::playTakeMessage).gotoAndStop(R::faceIdle);
    setRecordControlVisible(true);
    showTimes();
}

void Recorder::showPlayUI() {
    stage_.at(N::playTakeButton).show();
    stage_.at(N::playTakeLabel).show();
}

void Recorder::hidePlayUI() {
    stage_.at(N::playTakeButton).hide();
    stage_.at(N::playTakeLabel).hide();
}

void Recorder::setRecordControlVisible(bool visible) {
    for (auto p : {N::recordButton, N::recordLabel}) visible ? stage_.at(p).show() : stage_.at(p).hide();
    showMeter();
}

// The meter stands by the record control, and stays while a recording runs
// on under a playback; without a microphone it has nothing to show.
void Recorder::showMeter() {
    const bool shown = micReady_ && (recMode_ || stage_.at(N::recordButton).visible());
    shown ? stage_.at(N::levelMeter).show() : stage_.at(N::levelMeter).hide();
}

void Recorder::showMicState() {
    const MicState state = !mic_.present()                                     ? MicState::Missing
                           : mic_.permission() == services::Permission::Denied ? MicState::Refused
                                                                               : MicState::Ready;
    const bool ready = state == MicState::Ready;
    stage_.at(N::recorderState)
        .setText(ready                        ? ""
                 : state == MicState::Missing ? "No microphone found"
                                              : "Microphone access is off");
    micReady_ = ready;
    for (auto p : {N::recordMessage, N::recordTime}) ready ? stage_.at(p).show() : stage_.at(p).hide();
    showMeter();
    if (ready || micStateSaid_ == state) return;
    std::cerr << (state == MicState::Missing ? "course: no microphone found" : "course: microphone access is off")
              << "; a recording stays empty\n";
    micStateSaid_ = state;
}

// Twelve steps of 5 dB from -60 dB to full scale, on the block's loudest
// sample: frame 1 is silence, frame 13 full.
void Recorder::showLevel(std::span<const float> block) {
    float peak = 0;
    for (float s : block) peak = std::max(peak, std::fabs(s));
    const double db = peak > 0 ? 20 * std::log10(double(peak)) : -100;
    const int steps = int(std::clamp(std::floor((db + 60) / 5) + 1, 0.0, double(R::meterSteps)));
    stage_.at(N::levelMeter).gotoAndStop(R::meterSilent + steps);
}

// While recording, the time recorded; once there is a take, its length,
// and while it plays, the position reached.
void Recorder::showTimes() {
    stage_.at(N::recordTime).setText(recMode_ ? clockTime(soundBytes_.size()) : "");
    const bool take = stage_.at(N::playTakeButton).visible();
    std::string played;
    if (take)
        played = playMode_ ? clockTime(readPosition_) + " of " + clockTime(soundO_.size())
                           : "Length " + clockTime(soundO_.size());
    stage_.at(N::playTime).setText(played);
}

void Recorder::endActivity() {
    if (playMode_) onPlay();
    if (recMode_) {
        // Ended as the record control ends it, so that the record buffer
        // is emptied with the capture; the play control stays as it is,
        // since the panel is closing or about to set itself up again.
        recMode_ = false;
        stage_.at(N::recordLabel).gotoAndStop(R::faceIdle);
        stage_.at(N::recordMessage).gotoAndStop(R::faceIdle);
        stopRecord();
    }
}

}  // namespace practice
