#include "shell/MainControls.h"

#include "content/Layouts.h"
#include "content/Names.h"
#include "content/Sentences.h"
#include "content/SharedActions.h"
#include "shell/DisplaySettings.h"

namespace shell {

namespace N = content::names;
namespace L = content::layout;

namespace {

std::string path(std::string_view p) { return std::string(p); }

// Shows or hides the pause selector with its two step buttons; only the
// forward button's visibility is read, the three are always set together.
void toggleTimerSelector(clips::Stage& stage) {
    const bool show = !stage.at(N::timerForward).visible();
    for (auto p : {N::timerForward, N::timerBack, N::timerSelector}) show ? stage.at(p).show() : stage.at(p).hide();
}

void openWebPage(services::Device& device, const std::string& url) { device.openUrl(url, "_blank"); }

}  // namespace

// The play control resumes the speech of the page shown: a track that rests
// inside that page's sentence (paused, or stopped by a section door) plays
// on from where it stands; otherwise the sentence starts from its label.
// Only the page's own track is touched.
void resumeSpeech(clips::Stage& stage) {
    const int page = stage.at(N::sentenceStrip).frame();
    const int track = L::trackOfPage(page);
    if (track < 0) return;
    clips::ClipHandle handle = stage.at(N::tracks[track]);
    clips::Clip* clip = handle.get();
    if (!clip) return;
    auto span = content::sentenceSpan(clip->symbol(), page);
    if (!span) return;
    const int at = clip->frame();
    if (at >= span->labelFrame && at < span->cueFrame) handle.play();
    else handle.gotoAndPlay(L::sentenceLabel(page));
    content::showSpeech(stage);
}

void wireStartControls(clips::Stage& stage, services::Services& services, const Settings& settings) {
    clips::Stage* s = &stage;
    content::wireHoverControl(stage, path(N::grammarDoor));
    content::wireClick(stage, path(N::grammarDoor), [s] {
        s->at(N::grammarMenu).gotoAndPlay(L::menu::openingFirst);
        content::silenceConversation(*s);
    });
    services::Device* device = &services.device;
    const std::string facebook = settings.facebookUrl;
    content::wireClick(stage, path(N::facebookButton), [device, facebook] { openWebPage(*device, facebook); });
    content::wireClick(stage, path(N::aboutButton), [s] { s->at(N::aboutPanel).gotoAndPlay(L::about::openingFirst); });
    content::wireClick(stage, path(N::playButton), [s] {
        resumeSpeech(*s);
        content::cancelCountdown(*s);
    });
    content::wireClick(stage, path(N::stopButton), [s] { content::silenceConversationRewinding(*s); });
    content::wireClick(stage, path(N::pauseButton), [s] { content::silenceConversation(*s); });
    content::wireClick(stage, path(N::nextSentenceButton), [s] {
        s->at(N::sentenceStrip).nextFrame();
        content::cancelCountdown(*s);
    });
    content::wireClick(stage, path(N::previousSentenceButton), [s] {
        s->at(N::sentenceStrip).prevFrame();
        content::cancelCountdown(*s);
    });
    content::wireClick(stage, path(N::timerToggle), [s] { toggleTimerSelector(*s); });
    content::wireClick(stage, path(N::previousLessonPage), [s] { s->at(N::lessonList).prevFrame(); });
    content::wireClick(stage, path(N::nextLessonPage), [s] { s->at(N::lessonList).nextFrame(); });
    content::wireClick(stage, path(N::quitButton), [device] { device->quit(0); });
    wireSwatches(stage);
}

void wireQuizDoor(clips::Stage& stage) {
    clips::Stage* s = &stage;
    content::wireClick(stage, path(N::quizDoor), [s] {
        s->at(N::quizPanel).gotoAndPlay(L::quiz::rest);
        content::silenceConversation(*s);
    });
}

void wireTextToggle(clips::Stage& stage) {
    clips::Stage* s = &stage;
    content::wireClick(stage, path(N::textToggle), [s] {
        clips::ClipHandle strip = s->at(N::sentenceStrip);
        strip.visible() ? strip.hide() : strip.show();
        s->at(N::textState).gotoAndStop(strip.visible() ? L::textState::shown : L::textState::hidden);
    });
}

void wireVocabularyDoor(clips::Stage& stage) {
    clips::Stage* s = &stage;
    content::wireClick(stage, path(N::vocabularyDoor), [s] {
        s->at(N::vocabularyPanel).play();
        content::silenceConversation(*s);
    });
}

// The permission step asks once when the microphone is not yet granted and
// does not wait for the answer: the recorder opens in the same click.
void wireRecorderDoor(clips::Stage& stage, services::Microphone& microphone) {
    clips::Stage* s = &stage;
    services::Microphone* mic = &microphone;
    content::wireClick(stage, path(N::recorderDoor), [s, mic] {
        if (mic->permission() != services::Permission::Granted) mic->requestPermission();
        s->at(N::recorderPanel).gotoAndPlay(L::recorder::openingFirst);
        content::silenceConversation(*s);
    });
}

void wireTimerSteps(clips::Stage& stage) {
    clips::Stage* s = &stage;
    // The pause control's face shows the setting, frame for frame.
    auto showPause = [s] { s->at(N::timerToggle).gotoAndStop(s->at(N::timerSelector).frame()); };
    content::wireClick(stage, path(N::timerForward), [s, showPause] {
        s->at(N::timerSelector).nextFrame();
        showPause();
    });
    content::wireClick(stage, path(N::timerBack), [s, showPause] {
        s->at(N::timerSelector).prevFrame();
        showPause();
    });
}

void wireWebsite(clips::Stage& stage, services::Device& device, const Settings& settings) {
    services::Device* d = &device;
    const std::string url = settings.websiteUrl;
    content::wireClick(stage, path(N::websiteButton), [d, url] { openWebPage(*d, url); });
}

}  // namespace shell
