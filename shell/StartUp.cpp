/*
 * Fills wirings for the main screen's controls at install and binds frame actions on the root clip
 * that run them later, when the playhead reaches their frames. The start-up action sets the
 * display and the device's handlers, hides the controls that open on demand and wires the first
 * group; other frames add a door or a group of controls, and the main-screen frame stops the root.
 * The handlers keep pointers to the stage and the services, so both must outlive them.
 */
#include "shell/StartUp.h"

#include "content/Installer.h"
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
        // Keys with another name keep their default action.
        if (key.name == "back") key.cancelDefault();
    });
}

void hideAtStart(clips::Stage& stage, std::initializer_list<std::string_view> clips) {
    for (auto clip : clips) stage.at(clip).hide();
}

}  // namespace

void installStartUp(clips::Stage& stage, services::Services& services, const Settings& settings) {
    const content::Installer in(stage, "shell.startUp");
    clips::Stage* s = &stage;
    services::Services* svc = &services;
    const std::string root = "root";
    content::Wirings start(in);
    wireStartControls(start, services, settings);
    content::Wirings swatchToggle(in);
    wireSwatchToggle(swatchToggle);
    in.onFrame(root, R::startUp, "set up the screen, wire the main controls",
               [s, svc, start, swatchToggle](clips::ClipHandle) {
                   setUpScreenAndDevice(*s, svc->device);
                   // The pause toggle reads the forward button alone, so the three are hidden
                   // together and its first click shows them all.
                   hideAtStart(*s, {N::timerForward, N::timerBack, N::timerSelector});
                   start();
                   // The swatch toggle likewise decides by the orange swatch: hidden here, it
                   // makes the first click show all three.
                   hideAtStart(*s, {N::orangeSwatch, N::whiteSwatch, N::blueSwatch});
                   swatchToggle();
                   // The play look lies over the play control and lets the pointer through.
                   s->at(N::playLook).setTakesPointer(false);
               });
    // Runs wire at once, so the controls are added and their paths checked during install; the
    // frame action holds its own copy of the wiring, as the local one ends with this call.
    auto wireOn = [&](int frame, std::string_view name, auto wire) {
        content::Wirings wiring(in);
        wire(wiring);
        in.onFrame(root, frame, name, [wiring](clips::ClipHandle) { wiring(); });
    };
    wireOn(R::wireQuiz, "wire the quiz door", [](content::Wirings& w) { wireQuizDoor(w); });
    wireOn(R::wireText, "wire the text toggle", [](content::Wirings& w) { wireTextToggle(w); });
    wireOn(R::wireVocabulary, "wire the vocabulary door", [](content::Wirings& w) { wireVocabularyDoor(w); });
    wireOn(R::wireRecord, "wire the recorder door",
           [svc](content::Wirings& w) { wireRecorderDoor(w, svc->microphone); });
    wireOn(R::wireTimerSteps, "wire the pause steps", [](content::Wirings& w) { wireTimerSteps(w); });
    // Written out instead of using wireOn, because this frame's action must also stop the root
    // clip.
    content::Wirings website(in);
    wireWebsite(website, services.device, settings);
    in.onFrame(root, R::mainScreen, "stop on the main screen, wire the website", [website](clips::ClipHandle self) {
        self.stop();
        website();
    });
}

}  // namespace shell
