#include "practice/Recorder.h"

#include "content/Layouts.h"
#include "content/Names.h"
#include "content/SharedActions.h"

namespace practice {

namespace N = content::names;
namespace R = content::layout::recorder;

Recorder::Recorder(clips::Stage& stage, services::Microphone& microphone, services::SoundOutput& sound)
    : stage_(stage), mic_(microphone), sound_(sound) {}

void Recorder::install() {
    content::bindAt(stage_, N::recorderPanel, R::rest, [](clips::ClipHandle self) { self.stop(); });
    content::bindAt(stage_, N::recorderPanel, R::open, [this](clips::ClipHandle) { setUp(); });
}

RecorderStatus Recorder::status() const {
    return RecorderStatus{recMode_, playMode_, soundBytes_.size(), soundO_.size(), readPosition_};
}

void Recorder::setUp() {
    clips::Stage* s = &stage_;
    const std::string exit(N::recorderExit);
    content::wireHoverControl(stage_, exit);
    content::wireClick(stage_, exit, [this, s] {
        endActivity();
        s->at(N::recorderPanel).gotoAndPlay(R::closingFirst);
    });
    stage_.at(N::recorderPanel).stop();
    endActivity();
    soundBytes_ = {};
    soundO_ = {};
    readPosition_ = 0;
    sound_.clearSupplier();
    recMode_ = playMode_ = false;
    stage_.at(N::recordLabel).setTakesPointer(false);
    stage_.at(N::playTakeLabel).setTakesPointer(false);
    content::wireClick(stage_, std::string(N::recordButton), [this] { onRecord(); });
    content::wireClick(stage_, std::string(N::playTakeButton), [this] { onPlay(); });
    hidePlayUI();
    init();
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
        stage_.at(N::recordLabel).gotoAndStop(2);
        stage_.at(N::recordMessage).gotoAndPlay(2);
        startRecord();
    } else {
        recMode_ = false;
        stage_.at(N::recordLabel).gotoAndStop(1);
        stage_.at(N::recordMessage).gotoAndStop(1);
        stopRecord();
        showPlayUI();
    }
}

void Recorder::onPlay() {
    if (!playMode_) {
        playMode_ = true;
        stage_.at(N::playTakeLabel).gotoAndStop(2);
        stage_.at(N::playTakeMessage).gotoAndPlay(2);
        setRecordControlVisible(false);
        playSound();
    } else {
        playMode_ = false;
        stage_.at(N::playTakeLabel).gotoAndStop(1);
        stage_.at(N::playTakeMessage).gotoAndStop(1);
        setRecordControlVisible(true);
        stopSound();
    }
}

void Recorder::startRecord() {
    mic_.attach([this](std::span<const float> block) { micSampleDataHandler(block); });
}

void Recorder::micSampleDataHandler(std::span<const float> block) {
    soundBytes_.insert(soundBytes_.end(), block.begin(), block.end());
}

// The new take replaces the previous one, and a following playback starts
// at its beginning.
void Recorder::stopRecord() {
    mic_.detach();
    soundO_.clear();
    soundO_ = soundBytes_;
    readPosition_ = 0;
    soundBytes_.clear();
    soundBytes_.shrink_to_fit();
}

void Recorder::playSound() {
    sound_.setSupplier([this](std::vector<float>& out) { playbackSampleHandler(out); });
    ch_ = sound_.startChannel();
    sound_.onComplete(*ch_, [this] { onSC(); });
}

// Each recorded sample goes to both channels: the take plays at the speed
// and pitch at which it was recorded. No silence is added, no wrap-around.
void Recorder::playbackSampleHandler(std::vector<float>& out) {
    for (int n = 0; n < services::SoundOutput::maxFramesPerRequest && readPosition_ < soundO_.size(); ++n) {
        const float sample = soundO_[readPosition_++];
        out.push_back(sample);
        out.push_back(sample);
    }
}

void Recorder::stopSound() {
    sound_.clearSupplier();
    if (ch_) {
        sound_.stopChannel(*ch_);
        sound_.clearOnComplete(*ch_);
        ch_.reset();
    }
}

void Recorder::onSC() {
    stopSound();
    readPosition_ = 0;
    playMode_ = false;
    stage_.at(N::playTakeLabel).gotoAndStop(1);
    stage_.at(N::playTakeMessage).gotoAndStop(1);
    setRecordControlVisible(true);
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
}

void Recorder::endActivity() {
    if (playMode_) onPlay();
    if (recMode_) {
        // Ended as the record control ends it, so that the record buffer
        // is emptied with the capture; the play control stays as it is,
        // since the panel is closing or about to set itself up again.
        recMode_ = false;
        stage_.at(N::recordLabel).gotoAndStop(1);
        stage_.at(N::recordMessage).gotoAndStop(1);
        stopRecord();
    }
}

}  // namespace practice
