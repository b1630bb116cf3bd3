#include "shadowing/Shadowing.h"

#include <algorithm>

#include <tuple>

#include "content/Installer.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "content/SharedActions.h"
#include "content/TreeCheck.h"
#include "shadowing/Traces.h"

namespace shadowing {

namespace N = content::names;
namespace L = content::layout;
namespace S = content::layout::shadowing;

namespace {

// Handlers that shadowing adds to other parts' controls are wired under a
// key of their own, beside those parts' own handlers.
constexpr std::string_view watchKey = "shadowing";

}  // namespace

Shadowing::Shadowing(clips::Stage& stage, services::Services& services, recognition::Recognitions& recognitions)
    : stage_(stage), services_(services), wordsHeard_(stage, recognitions) {}

void Shadowing::install() {
    const content::Installer in(stage_, "shadowing");
    const std::tuple<std::string_view, std::string_view, void (Shadowing::*)()> controls[] = {
        {N::shadowAgain, "hear the sentence again", &Shadowing::onAgain},
        {N::shadowSlow, "hear the sentence slowly", &Shadowing::onSlow},
        {N::shadowSayIt, "record the learner saying it", &Shadowing::onSayIt},
        {N::shadowCompare, "compare the take with the model", &Shadowing::onCompare},
    };
    for (const auto& [path, name, handler] : controls) controls_.emplace_back(in.control(path, name), handler);
    close_ = in.control(N::comparisonClose, "close the comparison");
    declareWatches(in);
    in.onFrame(N::shadow, S::wireFrame, "wire the controls", [this](clips::ClipHandle self) {
        self.stop();
        wireControls();
        watchTheCourse();
        showComparison(false);
        showFaces();
        showMessage(S::messageNone);
    });
    for (int track = 0; track < int(N::tracks.size()); ++track)
        for (bool slow : {false, true}) {
            const std::string voice = N::modelVoice(track, slow);
            in.onFrame(voice, S::voiceRest, "rest", [](clips::ClipHandle self) { self.stop(); });
            const auto symbol = content::symbolAt(stage_.library(), voice);
            if (!symbol) continue;
            if (const auto* ends = stage_.library().symbols[std::size_t(*symbol)].marked(S::endMark))
                for (int frame : *ends)
                    in.onFrame(voice, frame, "model sentence over", [this](clips::ClipHandle self) {
                        self.stop();
                        onModelEnded();
                    });
        }
    // The card, while shown, plays its two frames over and over; each one
    // checks that the strip still shows the take's page, since the strip
    // may also move on by auto-advance once the learner plays the track.
    for (int frame = 1; frame <= S::cardFrames; ++frame)
        in.onFrame(N::comparison, frame, "check the strip's page", [this](clips::ClipHandle) { checkStripPage(); });
    for (int frame = 1; frame <= content::layout::wordsHeard::beatFrames; ++frame)
        in.onFrame(N::wordsHeardBeat, frame, "mark the words heard", [this](clips::ClipHandle) { wordsHeard_.poll(); });
    services_.device.onFocusLost([this] { discard(); });
}

ShadowingStatus Shadowing::status() const {
    return ShadowingStatus{activity_, slow_, recording_.size(), take_.size(), readPosition_, bound_, takePage_};
}

void Shadowing::wireControls() {
    for (const auto& [control, handler] : controls_) {
        stage_.at(control.path()).setButtonMode(true);
        control.onClick([this, handler = handler] { (this->*handler)(); });
    }
    stage_.at(N::shadowMessage).setTakesPointer(false);
    // Closing the card ends a comparison or a playback under way; the take
    // stays for the next Compare.
    close_.onClick([this] {
        endActivity();
        showComparison(false);
    });
}

// Whatever moves the strip, picks a lesson or opens a section or panel
// forgets the take; the transport only ends what is under way, since the
// strip stays where it is.
void Shadowing::declareWatches(const content::Installer& in) {
    auto watch = [&](std::string_view path, std::string_view name, void (Shadowing::*handler)()) {
        watched_.emplace_back(in.control(path, name), handler);
    };
    for (auto path : {N::nextSentenceButton, N::previousSentenceButton, N::grammarDoor, N::quizDoor, N::vocabularyDoor,
                      N::recorderDoor, N::aboutButton, N::rolePlayDoor})
        watch(path, "forget the take", &Shadowing::discard);
    for (int lesson = 1; lesson <= int(L::lessons.size()); ++lesson)
        watch(N::lessonItem(lesson), "forget the take", &Shadowing::discard);
    for (auto path : {N::playButton, N::pauseButton, N::stopButton})
        watch(path, "end what is under way", &Shadowing::endActivity);
}

void Shadowing::watchTheCourse() {
    for (const auto& [control, handler] : watched_)
        control.onClick(watchKey, [this, handler = handler] { (this->*handler)(); });
}

bool Shadowing::coveredBySection() { return content::sectionOpen(stage_); }

// The doors come onto the main screen one after another during the
// introduction, so the watch is wired again at each press (a key wired
// twice adds nothing).
bool Shadowing::begin() {
    if (coveredBySection()) return false;
    watchTheCourse();
    content::silenceConversation(stage_);
    checkStripPage();
    endActivity();
    return true;
}

int Shadowing::page() { return stage_.at(N::sentenceStrip).frame(); }

void Shadowing::onAgain() {
    if (!begin()) return;
    slow_ = false;
    active_ = N::shadowAgain;
    speakModel(false, Then::Rest);
}

void Shadowing::onSlow() {
    if (!begin()) return;
    slow_ = true;
    active_ = N::shadowSlow;
    speakModel(true, Then::Rest);
}

// Pressed while its own round is under way, Say it ends it: a recording
// stops and is played back; the model or the take playing falls silent.
void Shadowing::onSayIt() {
    if (active_ == N::shadowSayIt && activity_ == Activity::Recording) {
        endRecording();
        return;
    }
    const bool stopping = active_ == N::shadowSayIt;
    if (!begin() || stopping) return;
    take_ = {};
    takeContour_ = {};
    takePage_ = 0;
    wordsHeard_.clear();
    wordsHeard_.prepare();
    showComparison(false);
    active_ = N::shadowSayIt;
    if (services_.microphone.permission() == services::Permission::Undetermined)
        services_.microphone.requestPermission();
    speakModel(slow_, Then::Record);
}

// Without a take Compare does nothing at all; begin() may also forget a take
// of a page the strip has left.
void Shadowing::onCompare() {
    if (takePage_ == 0 || !begin() || takePage_ == 0) return;
    active_ = N::shadowCompare;
    showComparison(true);
    speakModel(takeSlow_, Then::Take);
    showMessage(S::messageComparing);
}

void Shadowing::discard() {
    endActivity();
    take_ = {};
    takeContour_ = {};
    takePage_ = 0;
    wordsHeard_.clear();
    readPosition_ = 0;
    showComparison(false);
    showFaces();
}

// A recording under way is abandoned: a take only comes from a recording
// that ran to its bound or that Say it ended.
void Shadowing::endActivity() {
    stopModels();
    if (activity_ == Activity::Recording) services_.microphone.detach();
    recording_ = {};
    tracker_.reset();
    stopTake();
    activity_ = Activity::Resting;
    then_ = Then::Rest;
    active_ = {};
    bound_ = 0;
    showFaces();
    showMessage(S::messageNone);
}

void Shadowing::speakModel(bool slow, Then then) {
    const int p = page();
    if (L::trackOfPage(p) < 0) return;
    activity_ = Activity::Model;
    then_ = then;
    modelPage_ = p;
    showFaces();
    showMessage(then == Then::Record ? S::messageListen : S::messageNone);
    stage_.at(N::modelVoice(L::trackOfPage(p), slow)).gotoAndPlay(L::sentenceLabel(p));
}

void Shadowing::stopModels() {
    for (int track = 0; track < int(N::tracks.size()); ++track)
        for (bool slow : {false, true}) stage_.at(N::modelVoice(track, slow)).gotoAndStop(S::voiceRest);
}

void Shadowing::onModelEnded() {
    if (activity_ != Activity::Model) return;
    if (page() != modelPage_) {
        discard();
        return;
    }
    const Then then = then_;
    activity_ = Activity::Resting;
    stopModels();
    if (then == Then::Record) {
        const services::Microphone& mic = services_.microphone;
        if (mic.permission() == services::Permission::Granted && mic.present()) {
            startRecording();
            return;
        }
        active_ = {};
        showFaces();
        showMessage(S::messageNoMicrophone);
        return;
    }
    if (then == Then::Take) {
        playTake();
        return;
    }
    endActivity();
}

// The microphone is set as the voice recorder sets it: every block comes,
// quiet or not, at 44.1 kHz.
void Shadowing::startRecording() {
    const int p = page();
    recordingPage_ = p;
    takeSlow_ = slow_;
    bound_ = modelLength(p, takeSlow_) + S::takeAllowance;
    recording_ = {};
    recording_.reserve(std::size_t(bound_));
    tracker_ = std::make_unique<content::ContourTracker>();
    activity_ = Activity::Recording;
    showFaces();
    showMessage(S::messageYourTurn);
    services::Microphone& mic = services_.microphone;
    mic.setSilenceLevel(0);
    mic.setGain(50);
    mic.setRate(44);
    mic.attach([this](std::span<const float> block) { micBlock(block); });
}

void Shadowing::micBlock(std::span<const float> block) {
    if (activity_ != Activity::Recording) return;
    if (page() != recordingPage_) {
        discard();
        return;
    }
    const std::size_t room = std::size_t(bound_) - recording_.size();
    const auto kept = block.first(std::min(room, block.size()));
    recording_.insert(recording_.end(), kept.begin(), kept.end());
    tracker_->push(kept);
    if (recording_.size() >= std::size_t(bound_)) endRecording();
}

void Shadowing::endRecording() {
    services_.microphone.detach();
    tracker_->finish();
    takeContour_ = tracker_->contour();
    tracker_.reset();
    take_ = std::move(recording_);
    recording_ = {};
    takePage_ = page();
    wordsHeard_.listen(takePage_, take_);
    activity_ = Activity::Resting;
    drawComparison();
    showComparison(true);
    playTake();
}

void Shadowing::playTake() {
    readPosition_ = 0;
    activity_ = Activity::Take;
    then_ = Then::Rest;
    showFaces();
    if (active_ == N::shadowSayIt) showMessage(S::messageYourTake);
    services::SoundOutput& out = services_.soundOutput;
    out.setSupplier([this](std::vector<float>& interleaved) { supplyTake(interleaved); });
    channel_ = out.startChannel();
    out.onComplete(*channel_, [this] { onTakeEnded(); });
}

// Each sample goes to both channels, as recorded: no gain, no resampling.
void Shadowing::supplyTake(std::vector<float>& out) {
    for (int n = 0; n < services::SoundOutput::maxFramesPerRequest && readPosition_ < take_.size(); ++n) {
        const float sample = take_[readPosition_++];
        out.push_back(sample);
        out.push_back(sample);
    }
}

void Shadowing::stopTake() {
    if (!channel_) return;
    services::SoundOutput& out = services_.soundOutput;
    out.clearSupplier();
    out.stopChannel(*channel_);
    out.clearOnComplete(*channel_);
    channel_.reset();
}

void Shadowing::onTakeEnded() { endActivity(); }

std::optional<content::Contour> Shadowing::modelContour(int p, bool slow) const {
    const auto& texts = stage_.library().texts;
    const auto text = texts.find(N::modelContour(p, slow));
    if (text == texts.end()) return std::nullopt;
    return content::decodeContour(text->second);
}

// The length of the model's speech: from its contour, or else from its
// frames on the voice clip.
std::int64_t Shadowing::modelLength(int p, bool slow) const {
    if (auto contour = modelContour(p, slow)) return contour->samples;
    const clips::Clip* voice = stage_.at(N::modelVoice(L::trackOfPage(p), slow)).get();
    if (!voice) return 0;
    const auto& symbol = voice->symbol();
    const auto start = symbol.frameOfLabel(L::sentenceLabel(p));
    const auto* ends = symbol.marked(S::endMark);
    if (!start || !ends) return 0;
    const auto end = std::upper_bound(ends->begin(), ends->end(), *start);
    return end == ends->end() ? 0 : std::int64_t(*end - *start) * stage_.library().samplesPerFrame();
}

void Shadowing::drawComparison() {
    const Traces traces = layTraces(modelContour(takePage_, takeSlow_).value_or(content::Contour{}), takeContour_);
    const Trace* rows[] = {&traces.model, &traces.take};
    for (std::size_t r = 0; r < N::traceRows.size(); ++r) {
        clips::ClipHandle row = stage_.at(N::traceRows[r]);
        for (int c = 1; c <= S::columns; ++c) {
            row.at(N::leaf(N::envelopeColumn(N::traceRows[r], c)))
                .gotoAndStop(rows[r]->envelope[std::size_t(c - 1)] + 1);
            row.at(N::leaf(N::pitchColumn(N::traceRows[r], c))).gotoAndStop(rows[r]->pitch[std::size_t(c - 1)] + 1);
        }
    }
}

void Shadowing::showComparison(bool shown) {
    clips::ClipHandle card = stage_.at(N::comparison);
    if (shown) {
        card.show();
        card.play();
    } else {
        card.hide();
        card.gotoAndStop(S::cardRest);
    }
}

void Shadowing::checkStripPage() {
    if (takePage_ != 0 && page() != takePage_) discard();
}

void Shadowing::showFaces() {
    for (auto control : N::shadowControls) {
        int face = control == active_ ? S::faceActive : S::faceRest;
        if (control == N::shadowCompare && takePage_ == 0 && active_ != control) face = S::faceOff;
        stage_.at(control).gotoAndStop(face);
    }
}

void Shadowing::showMessage(int frame) { stage_.at(N::shadowMessage).gotoAndStop(frame); }

}  // namespace shadowing
