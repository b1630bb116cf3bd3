#include "shell/MainControls.h"

#include "content/Installer.h"
#include "content/Layouts.h"
#include "content/Names.h"
#include "content/Sentences.h"
#include "content/SharedActions.h"
#include "shell/DisplaySettings.h"

namespace shell {

namespace N = content::names;
namespace L = content::layout;

namespace {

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

void wireStartControls(content::Wirings& wiring, services::Services& services, const Settings& settings) {
    clips::Stage* s = &wiring.stage();
    wiring.playOnHover(N::grammarDoor);
    wiring.click(N::grammarDoor, "open the grammar menu", [s] {
        s->at(N::grammarMenu).gotoAndPlay(L::menu::openingFirst);
        content::silenceConversation(*s);
    });
    services::Device* device = &services.device;
    const std::string facebook = settings.facebookUrl;
    wiring.click(N::facebookButton, "open the Facebook page", [device, facebook] { openWebPage(*device, facebook); });
    wiring.click(N::aboutButton, "open the about panel",
                 [s] { s->at(N::aboutPanel).gotoAndPlay(L::about::openingFirst); });
    wiring.click(N::playButton, "resume the speech", [s] {
        resumeSpeech(*s);
        content::cancelCountdown(*s);
    });
    wiring.click(N::stopButton, "stop the speech", [s] { content::silenceConversationRewinding(*s); });
    wiring.click(N::pauseButton, "pause the speech", [s] { content::silenceConversation(*s); });
    wiring.click(N::nextSentenceButton, "next sentence", [s] {
        s->at(N::sentenceStrip).nextFrame();
        content::cancelCountdown(*s);
    });
    wiring.click(N::previousSentenceButton, "previous sentence", [s] {
        s->at(N::sentenceStrip).prevFrame();
        content::cancelCountdown(*s);
    });
    wiring.click(N::timerToggle, "show or hide the pause selector", [s] { toggleTimerSelector(*s); });
    wiring.click(N::previousLessonPage, "previous lesson page", [s] { s->at(N::lessonList).prevFrame(); });
    wiring.click(N::nextLessonPage, "next lesson page", [s] { s->at(N::lessonList).nextFrame(); });
    wiring.click(N::quitButton, "quit", [device] { device->quit(0); });
    wireSwatches(wiring);
}

void wireQuizDoor(content::Wirings& wiring) {
    clips::Stage* s = &wiring.stage();
    wiring.click(N::quizDoor, "open the quiz", [s] {
        s->at(N::quizPanel).gotoAndPlay(L::quiz::rest);
        content::silenceConversation(*s);
    });
}

void wireTextToggle(content::Wirings& wiring) {
    clips::Stage* s = &wiring.stage();
    wiring.click(N::textToggle, "show or hide the sentence text", [s] {
        clips::ClipHandle strip = s->at(N::sentenceStrip);
        strip.visible() ? strip.hide() : strip.show();
        s->at(N::textState).gotoAndStop(strip.visible() ? L::textState::shown : L::textState::hidden);
    });
}

void wireVocabularyDoor(content::Wirings& wiring) {
    clips::Stage* s = &wiring.stage();
    wiring.click(N::vocabularyDoor, "open the vocabulary page", [s] {
        s->at(N::vocabularyPanel).play();
        content::silenceConversation(*s);
    });
}

// The permission step asks once when the microphone is not yet granted and
// does not wait for the answer: the recorder opens in the same click.
void wireRecorderDoor(content::Wirings& wiring, services::Microphone& microphone) {
    clips::Stage* s = &wiring.stage();
    services::Microphone* mic = &microphone;
    wiring.click(N::recorderDoor, "open the recorder", [s, mic] {
        if (mic->permission() != services::Permission::Granted) mic->requestPermission();
        s->at(N::recorderPanel).gotoAndPlay(L::recorder::openingFirst);
        content::silenceConversation(*s);
    });
}

void wireTimerSteps(content::Wirings& wiring) {
    clips::Stage* s = &wiring.stage();
    // The pause control's face shows the setting, frame for frame.
    auto showPause = [s] { s->at(N::timerToggle).gotoAndStop(s->at(N::timerSelector).frame()); };
    wiring.click(N::timerForward, "longer pause", [s, showPause] {
        s->at(N::timerSelector).nextFrame();
        showPause();
    });
    wiring.click(N::timerBack, "shorter pause", [s, showPause] {
        s->at(N::timerSelector).prevFrame();
        showPause();
    });
}

void wireWebsite(content::Wirings& wiring, services::Device& device, const Settings& settings) {
    services::Device* d = &device;
    const std::string url = settings.websiteUrl;
    wiring.click(N::websiteButton, "open the website", [d, url] { openWebPage(*d, url); });
}

}  // namespace shell
