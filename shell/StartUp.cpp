#include "shell/StartUp.h"

#include "content/Layouts.h"
#include "content/Names.h"
#include "shell/DisplaySettings.h"
#include "shell/MainControls.h"

namespace shell {

namespace N = content::names;
namespace R = content::layout::root;

namespace {

// The music follows the application's focus; nothing else does.
void setMusicPlaying(clips::Stage& stage, bool playing) {
    for (auto clip : {N::musicLower, N::musicUpper}) playing ? stage.at(clip).play() : stage.at(clip).stop();
}

void setUpScreenAndDevice(clips::Stage& stage, services::Device& device) {
    clips::Stage* s = &stage;
    device.setDisplayMode(services::DisplayMode::FullScreenInteractive);
    device.onFocusLost([s] { setMusicPlaying(*s, false); });
    device.onFocusGained([s] { setMusicPlaying(*s, true); });
    device.setIdleMode(services::IdleMode::KeepAwake);
    device.setAlignment(services::Alignment::TopLeft);
    device.setScaleMode(services::ScaleMode::ExactFit);
    // The hardware Back key would leave the course; it is neutralised.
    device.onKeyDown([](services::KeyEvent& key) {
        if (key.name == "back") key.cancelDefault();
    });
}

void hideAtStart(clips::Stage& stage, std::initializer_list<std::string_view> clips) {
    for (auto clip : clips) stage.at(clip).hide();
}

}  // namespace

void installStartUp(clips::Stage& stage, services::Services& services, const Settings& settings) {
    clips::Stage* s = &stage;
    services::Services* svc = &services;
    const Settings copy = settings;
    auto onRoot = [&stage](int frame, clips::FrameAction action) {
        stage.bindAction(stage.library().rootSymbol, frame, std::move(action));
    };
    onRoot(R::startUp, [s, svc, copy](clips::ClipHandle) {
        setUpScreenAndDevice(*s, svc->device);
        hideAtStart(*s, {N::timerForward, N::timerBack, N::timerSelector});
        wireStartControls(*s, *svc, copy);
        hideAtStart(*s, {N::orangeSwatch, N::whiteSwatch, N::blueSwatch});
        wireSwatchToggle(*s);
        // The play look lies over the play control and lets the pointer through.
        s->at(N::playLook).setTakesPointer(false);
    });
    onRoot(R::wireQuiz, [s](clips::ClipHandle) { wireQuizDoor(*s); });
    onRoot(R::wireText, [s](clips::ClipHandle) { wireTextToggle(*s); });
    onRoot(R::wireVocabulary, [s](clips::ClipHandle) { wireVocabularyDoor(*s); });
    onRoot(R::wireRecord, [s, svc](clips::ClipHandle) { wireRecorderDoor(*s, svc->microphone); });
    onRoot(R::wireTimerSteps, [s](clips::ClipHandle) { wireTimerSteps(*s); });
    onRoot(R::mainScreen, [s, svc, copy](clips::ClipHandle self) {
        self.stop();
        wireWebsite(*s, svc->device, copy);
    });
}

}  // namespace shell
