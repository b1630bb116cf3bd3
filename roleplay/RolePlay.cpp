#include "roleplay/RolePlay.h"

#include <algorithm>

#include "content/Layouts.h"
#include "content/Names.h"
#include "content/Sentences.h"
#include "content/SharedActions.h"
#include "recognition/WordsHeard.h"

namespace roleplay {

namespace N = content::names;
namespace L = content::layout;
namespace R = content::layout::rolePlay;

namespace {

// Handlers that role play adds to other parts' controls are wired under a
// key of their own, beside those parts' own handlers.
constexpr std::string_view watchKey = "role play";

}  // namespace

RolePlay::RolePlay(clips::Stage& stage, services::Services& services, recognition::Recognitions& recognitions)
    : stage_(stage), services_(services), recognitions_(recognitions) {}

void RolePlay::install() {
    const content::Installer in(stage_, "role play");
    controls_ = Controls{in.control(N::rolePlayDoor, "open role play"),
                         {in.control(N::rolePlayParts[0], "choose the first speaker"),
                          in.control(N::rolePlayParts[1], "choose the second speaker")},
                         in.control(N::rolePlayStart, "start role play"),
                         in.control(N::rolePlayClose, "close role play"),
                         in.control(N::rolePlayDone, "end the learner's turn"),
                         in.control(N::rolePlayStop, "stop role play"),
                         in.control(N::rolePlayBack, "play the dialogue back"),
                         in.control(N::rolePlayAgain, "role play again")};
    declareWatches(in);
    in.onFrame(N::rolePlay, R::closed, "rest closed", [this](clips::ClipHandle self) {
        self.stop();
        wireDoor();
    });
    in.onFrame(N::rolePlay, R::choosing, "show the chooser", [this](clips::ClipHandle self) {
        self.stop();
        showChooser();
    });
    for (int frame : {R::running, R::finished, R::playingBack})
        in.onFrame(N::rolePlay, frame, "show the role play card", [this](clips::ClipHandle self) {
            self.stop();
            showRunning();
        });
    for (int frame = 1; frame <= R::beatFrames; ++frame)
        in.onFrame(N::rolePlayBeat, frame, "follow the dialogue", [this](clips::ClipHandle) { poll(); });
    services_.device.onFocusLost([this] {
        if (phase_ != Phase::Off) leave(Leaving::BackToPage);
    });
}

RolePlayStatus RolePlay::status() const {
    return RolePlayStatus{
        phase_, lesson_, part_, page_, turn_, recording_.size(), bound_, takes_.size(), channel_.has_value()};
}

void RolePlay::wireDoor() {
    stage_.at(controls_.door.path()).setButtonMode(true);
    controls_.door.onClick([this] { open(); });
}

// Whatever moves the strip or covers the main screen ends role play. The
// doors come onto the main screen one after another during the
// introduction, so the watch is wired again at each opening (a key wired
// twice adds nothing).
void RolePlay::declareWatches(const content::Installer& in) {
    auto watch = [&](std::string_view path, Leaving how) {
        watched_.emplace_back(in.control(path, how == Leaving::BackToPage ? "end role play, back to its page"
                                                                          : "end role play where the strip moved"),
                              how);
    };
    for (auto path : {N::grammarDoor, N::quizDoor, N::vocabularyDoor, N::recorderDoor, N::aboutButton})
        watch(path, Leaving::BackToPage);
    for (auto path : {N::nextSentenceButton, N::previousSentenceButton, N::playButton, N::pauseButton, N::stopButton})
        watch(path, Leaving::StayWhereMoved);
    for (auto path : N::shadowControls) watch(path, Leaving::StayWhereMoved);
    for (int lesson = 1; lesson <= int(L::lessons.size()); ++lesson)
        watch(N::lessonItem(lesson), Leaving::StayWhereMoved);
}

void RolePlay::watchTheCourse() {
    for (const auto& [control, how] : watched_)
        control.onClick(watchKey, [this, how = how] {
            if (phase_ != Phase::Off) leave(how);
        });
}

bool RolePlay::coveredBySection() { return content::sectionOpen(stage_); }

// The door opens the chooser for the lesson the strip shows; pressed while
// a role play is under way, it ends that one first.
void RolePlay::open() {
    if (coveredBySection()) return;
    if (phase_ != Phase::Off) leave(Leaving::BackToPage);
    const int page = stage_.at(N::sentenceStrip).frame();
    lesson_ = L::lessonOfPage(page);
    if (lesson_ == 0) return;
    watchTheCourse();
    home_ = page;
    part_ = 0;
    phase_ = Phase::Choosing;
    recognitions_.prepare();
    stage_.at(N::rolePlay).gotoAndStop(R::choosing);
    showChooser();
}

void RolePlay::showChooser() {
    if (phase_ != Phase::Choosing) return;
    for (int part = 1; part <= 2; ++part) {
        const std::string path(N::rolePlayParts[std::size_t(part - 1)]);
        stage_.at(path).gotoAndStop(part == part_ ? R::partChosen : R::partPlain);
        stage_.at(N::rolePlayFace(part)).gotoAndStop(speakerOf(part));
        stage_.at(N::rolePlayFace(part)).setTakesPointer(false);
        wire(controls_.parts[part - 1], [this, part] { choose(part); });
    }
    stage_.at(N::rolePlayStart).gotoAndStop(part_ == 0 ? R::startOff : R::startReady);
    wire(controls_.start, [this] { start(); });
    wire(controls_.close, [this] { leave(Leaving::BackToPage); });
}

// A control of the panel that is present now (its frame has come in).
void RolePlay::wire(const content::Control& control, clips::Handler handler) {
    stage_.at(control.path()).setButtonMode(true);
    control.onClick(std::move(handler));
}

void RolePlay::choose(int part) {
    if (phase_ != Phase::Choosing) return;
    part_ = part;
    showChooser();
}

// The lesson's two speakers, in the order the speaker pictures list them.
std::string RolePlay::speakerOf(int part) const { return std::string(L::speakerOfLesson(lesson_, part)); }

bool RolePlay::learnersLine(int page) const { return L::speakerOfPage(page) == speakerOf(part_); }

void RolePlay::start() {
    if (phase_ != Phase::Choosing && phase_ != Phase::Finished) return;
    if (part_ == 0) return;
    takes_.clear();
    for (auto& [page, ticket] : tickets_) recognitions_.forget(ticket);
    tickets_.clear();
    heard_.clear();
    recognition::clearWordsHeard(stage_);
    if (services_.microphone.permission() == services::Permission::Undetermined)
        services_.microphone.requestPermission();
    content::silenceConversation(stage_);
    phase_ = Phase::Running;
    stage_.at(N::rolePlay).gotoAndStop(R::running);
    showRunning();
    enterPage(L::lessons[std::size_t(lesson_ - 1)].firstPage);
}

void RolePlay::showRunning() {
    if (phase_ == Phase::Off || phase_ == Phase::Choosing) return;
    const auto& texts = stage_.library().texts;
    const auto name = texts.find(N::speakerNameText(speakerOf(part_)));
    stage_.at(N::rolePlayWho)
        .setText("You are " + (name == texts.end() ? std::string("one speaker") : name->second) + ".");
    wire(controls_.done, [this] { endTurn(); });
    wire(controls_.stop, [this] { leave(Leaving::BackToPage); });
    wire(controls_.playBack, [this] { playBack(); });
    wire(controls_.again, [this] { again(); });
    stage_.at(N::rolePlayTurn).setTakesPointer(false);
    showTurn(turn_ || channel_.has_value());
    showMessage(phase_ == Phase::Finished      ? R::messageFinished
                : phase_ == Phase::PlayingBack ? R::messagePlayingBack
                : turn_ && !capturing_         ? R::messageNoMicrophone
                : turn_                        ? R::messageYourTurn
                                               : R::messageListen);
}

// The page is entered as the strip always enters it, so its sentence starts
// on its track and its speaker shows; on the page already shown nothing
// would run, so the track is started here instead.
void RolePlay::enterPage(int page) {
    page_ = page;
    partnerEndedTicks_ = -1;
    clips::ClipHandle strip = stage_.at(N::sentenceStrip);
    const auto track = stage_.at(N::tracks[std::size_t(L::trackOfPage(page))]);
    if (strip.frame() != page) {
        strip.gotoAndStop(page);
    } else {
        track.gotoAndPlay(L::sentenceLabel(page));
        stage_.at(N::speakerPictures).gotoAndStop(L::speakerOfPage(page));
    }
    content::cancelCountdown(stage_);
    showWordsHeard();
    if (learnersLine(page)) {
        track.stop();
        content::showSpeech(stage_);
        if (phase_ == Phase::PlayingBack) playTake();
        else startTurn();
    }
    showRunning();
}

void RolePlay::poll() {
    if (phase_ != Phase::Running && phase_ != Phase::PlayingBack) return;
    if (stage_.at(N::sentenceStrip).frame() != page_) {
        leave(Leaving::StayWhereMoved);
        return;
    }
    for (auto it = tickets_.begin(); it != tickets_.end();) {
        if (auto verdicts = recognitions_.collect(it->second)) {
            heard_[it->first] = std::move(*verdicts);
            if (it->first == page_) showWordsHeard();
            it = tickets_.erase(it);
        } else {
            ++it;
        }
    }
    if (learnersLine(page_)) {
        // Without a microphone the turn lasts as long as a recording would;
        // played back, a line with no take passes after the pause.
        if (phase_ == Phase::Running) {
            if (turn_ && !capturing_ && ++turnTicks_ * stage_.library().samplesPerFrame() >= bound_) endTurn();
        } else if (!channel_ && partnerEndedTicks_ >= 0 && ++partnerEndedTicks_ > R::pauseBetweenLines) {
            next();
        }
        return;
    }
    // The partner's line is over once its track has stopped at the cue; a
    // countdown that the cue started is not the role play's to follow.
    if (partnerEndedTicks_ < 0 && !stage_.at(N::tracks[std::size_t(L::trackOfPage(page_))]).playing()) {
        content::cancelCountdown(stage_);
        partnerEndedTicks_ = 0;
    }
    if (partnerEndedTicks_ >= 0 && ++partnerEndedTicks_ > R::pauseBetweenLines) next();
}

void RolePlay::next() {
    if (page_ >= L::lessons[std::size_t(lesson_ - 1)].lastPage) {
        finish();
        return;
    }
    enterPage(page_ + 1);
}

// The model line's length, from its label to its cue stop on its track.
std::int64_t RolePlay::modelLength(int page) {
    const clips::Clip* track = stage_.at(N::tracks[std::size_t(L::trackOfPage(page))]).get();
    if (!track) return 0;
    const auto span = content::sentenceSpan(track->symbol(), page);
    return span ? std::int64_t(span->cueFrame - span->labelFrame) * stage_.library().samplesPerFrame() : 0;
}

// The microphone is set as the voice recorder sets it: every block comes,
// quiet or not, at 44.1 kHz.
void RolePlay::startTurn() {
    turn_ = true;
    turnTicks_ = 0;
    bound_ = modelLength(page_) + R::turnAllowance;
    recording_ = {};
    recording_.reserve(std::size_t(bound_));
    services::Microphone& mic = services_.microphone;
    capturing_ = mic.permission() == services::Permission::Granted && mic.present();
    if (capturing_) {
        mic.setSilenceLevel(0);
        mic.setGain(50);
        mic.setRate(44);
        mic.attach([this](std::span<const float> block) { micBlock(block); });
    }
}

void RolePlay::micBlock(std::span<const float> block) {
    if (!turn_) return;
    const std::size_t room = std::size_t(bound_) - recording_.size();
    const auto kept = block.first(std::min(room, block.size()));
    recording_.insert(recording_.end(), kept.begin(), kept.end());
    if (recording_.size() >= std::size_t(bound_)) endTurn();
}

void RolePlay::endTurn() {
    if (!turn_) return;
    if (capturing_) services_.microphone.detach();
    capturing_ = false;
    turn_ = false;
    if (!recording_.empty()) {
        const auto& texts = stage_.library().texts;
        if (const auto text = texts.find(N::sentenceText(page_)); text != texts.end())
            tickets_[page_] = recognitions_.submit(recording_, recognition::lineWords(text->second));
        takes_[page_] = std::move(recording_);
    }
    recording_ = {};
    showTurn(false);
    next();
}

// Each sample goes to both channels, as recorded. A line with no take
// passes after the pause between lines, as a partner's line would.
void RolePlay::playTake() {
    const auto take = takes_.find(page_);
    if (take == takes_.end()) {
        partnerEndedTicks_ = 0;
        return;
    }
    readPosition_ = 0;
    services::SoundOutput& out = services_.soundOutput;
    out.setSupplier([this](std::vector<float>& interleaved) { supplyTake(interleaved); });
    channel_ = out.startChannel();
    out.onComplete(*channel_, [this] {
        stopTake();
        next();
    });
    showTurn(true);
}

void RolePlay::supplyTake(std::vector<float>& out) {
    const auto take = takes_.find(page_);
    if (take == takes_.end()) return;
    const std::vector<float>& samples = take->second;
    for (int n = 0; n < services::SoundOutput::maxFramesPerRequest && readPosition_ < samples.size(); ++n) {
        out.push_back(samples[readPosition_]);
        out.push_back(samples[readPosition_++]);
    }
}

void RolePlay::stopTake() {
    if (!channel_) return;
    services::SoundOutput& out = services_.soundOutput;
    out.clearSupplier();
    out.stopChannel(*channel_);
    out.clearOnComplete(*channel_);
    channel_.reset();
    showTurn(false);
}

void RolePlay::finish() {
    phase_ = Phase::Finished;
    content::silenceConversation(stage_);
    stage_.at(N::rolePlay).gotoAndStop(R::finished);
    showRunning();
}

void RolePlay::playBack() {
    if (phase_ != Phase::Finished) return;
    phase_ = Phase::PlayingBack;
    stage_.at(N::rolePlay).gotoAndStop(R::playingBack);
    enterPage(L::lessons[std::size_t(lesson_ - 1)].firstPage);
}

void RolePlay::again() {
    if (phase_ != Phase::Finished) return;
    start();
}

// Everything the role play started stops and its takes are forgotten. The
// strip goes back to the page it was on, silent, unless the learner moved
// it elsewhere with a control of its own, whose effect then stands.
void RolePlay::leave(Leaving how) {
    const Phase was = phase_;
    phase_ = Phase::Off;
    if (turn_ && capturing_) services_.microphone.detach();
    turn_ = capturing_ = false;
    recording_ = {};
    stopTake();
    takes_.clear();
    for (auto& [page, ticket] : tickets_) recognitions_.forget(ticket);
    tickets_.clear();
    heard_.clear();
    recognition::clearWordsHeard(stage_);
    stage_.at(N::rolePlay).gotoAndStop(R::closed);
    if (how == Leaving::BackToPage && was != Phase::Choosing) {
        stage_.at(N::sentenceStrip).gotoAndStop(home_);
        content::silenceConversation(stage_);
    }
    part_ = page_ = 0;
}

void RolePlay::showTurn(bool shown) { stage_.at(N::rolePlayTurn).gotoAndStop(shown ? R::turnShown : R::turnHidden); }

void RolePlay::showMessage(int frame) { stage_.at(N::rolePlayMessage).gotoAndStop(frame); }

// Once the recogniser has heard a take, its line shows which words came
// through whenever the strip stands on it.
void RolePlay::showWordsHeard() {
    const auto verdicts = heard_.find(page_);
    if (verdicts == heard_.end()) recognition::clearWordsHeard(stage_);
    else recognition::drawWordsHeard(stage_, page_, verdicts->second);
}

}  // namespace roleplay
