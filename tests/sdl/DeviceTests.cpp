// The device services and input routing on SDL's dummy video driver: what
// the course asks of the screen, and what SDL's events do to the stage.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/StageView.h"
#include "platform/sdl/InputRouter.h"
#include "platform/sdl/SdlDevice.h"
#include "platform/sdl/Window.h"
#include "tests/sdl/SdlFixture.h"

namespace {

using sdltest::DummyVideo;

// Checks how requests from the course change the screen, the focus state and the browser, and how
// SDL events become clicks, keys and text on a stage. The first tests call SdlDevice directly,
// with a null window where none is needed and a browser that only records addresses. The input
// tests build a stage, window, device, view and router, then hand the router events made by hand.
// Results are read from recorded callbacks, from the field's text or from SDL's own state.
class DeviceTest : public DummyVideo {
protected:
    // The device works on this very object, so a test can read back the scaling and alignment it
    // asked for.
    render::ContentFit fit{1280, 800};
    std::vector<std::string> opened;
    // Stands in for the real browser: it notes the address and reports success, so no test opens
    // anything.
    sdl::SdlDevice::Browser browser = [this](const std::string& url, std::string&) {
        opened.push_back(url);
        return true;
    };
};

TEST_F(DeviceTest, KeepAwakeHoldsOnlyWhileTheCourseIsInFront) {
    sdl::SdlDevice device(nullptr, fit, browser);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    device.setIdleMode(services::IdleMode::KeepAwake);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    // Losing the front suspends the request but does not forget it: coming back below turns the
    // screen saver off again with no new setIdleMode.
    device.setActive(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    device.setActive(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    device.setIdleMode(services::IdleMode::Normal);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST_F(DeviceTest, FocusHandlersRunOnChangesOnly) {
    sdl::SdlDevice device(nullptr, fit, browser);
    std::vector<std::string> heard;
    device.onFocusLost([&] { heard.push_back("lost"); });
    device.onFocusGained([&] { heard.push_back("gained"); });
    device.setActive(true);  // the window's first focus event: already in front
    device.setActive(false);
    device.setActive(false);
    device.setActive(true);
    // Four calls but two changes: the device starts in front, so the first call says nothing new,
    // and neither does the second loss.
    EXPECT_EQ(heard, (std::vector<std::string>{"lost", "gained"}));
}

TEST_F(DeviceTest, KeyHandlersMayCancelTheDefault) {
    sdl::SdlDevice device(nullptr, fit, browser);
    std::vector<std::string> keys;
    // The event comes by reference, so a handler's cancelDefault is seen by keyDown, which returns
    // whether the default was cancelled.
    device.onKeyDown([&](services::KeyEvent& e) {
        keys.push_back(e.name);
        if (e.name == "back") e.cancelDefault();
    });
    EXPECT_TRUE(device.keyDown("back"));
    EXPECT_FALSE(device.keyDown("escape"));
    EXPECT_EQ(keys, (std::vector<std::string>{"back", "escape"}));
}

TEST_F(DeviceTest, OnlyWebAddressesReachTheBrowser) {
    sdl::SdlDevice device(nullptr, fit, browser);
    ::testing::internal::CaptureStderr();
    device.openUrl("https://example.org/", "_blank");
    device.openUrl("file:///etc/passwd", "_blank");
    device.openUrl("javascript:alert(1)", "_blank");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/"}));
    // A refused address is named on stderr as well as kept from the browser.
    EXPECT_NE(err.find("file:///etc/passwd"), std::string::npos);
}

TEST_F(DeviceTest, TheFirstQuitDecidesTheExitCode) {
    sdl::SdlDevice device(nullptr, fit, browser);
    EXPECT_FALSE(device.exitCode());
    // Zero must count as a decision: if it were taken for "not quit yet", the 3 that follows would
    // win.
    device.quit(0);
    device.quit(3);
    EXPECT_EQ(device.exitCode(), 0);
}

TEST_F(DeviceTest, ScalingAndAlignmentReachTheFitAndAskForARedraw) {
    sdl::SdlDevice device(nullptr, fit, browser);
    const unsigned before = device.layoutRevision();
    device.setScaleMode(services::ScaleMode::ExactFit);  // already so
    device.setAlignment(services::Alignment::TopLeft);
    EXPECT_EQ(device.layoutRevision(), before);
    device.setScaleMode(services::ScaleMode::ShowAll);
    device.setAlignment(services::Alignment::Center);
    EXPECT_EQ(fit.scaleMode(), services::ScaleMode::ShowAll);
    EXPECT_EQ(fit.alignment(), services::Alignment::Center);
    // The revision goes up by one for each setting that really changed; the two repeated settings
    // above left it alone.
    EXPECT_EQ(device.layoutRevision(), before + 2);
}

TEST_F(DeviceTest, WindowedStaysAWindowWhateverTheCourseAsks) {
    // Declared before the device, which is given a pointer to it, so that the window is destroyed
    // after the device.
    sdl::Window window({.windowed = true});
    sdl::SdlDevice device(&window, fit, browser);
    device.setDisplayMode(services::DisplayMode::FullScreenInteractive);
    EXPECT_FALSE(window.fullScreen());
    // This SDL constant includes the plain full-screen bit, so a zero result rules out both kinds
    // of full screen.
    EXPECT_EQ(SDL_GetWindowFlags(window.handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    const render::FitTarget t = window.target();
    EXPECT_EQ(t.width, 1280);
    EXPECT_EQ(t.height, 800);
    EXPECT_EQ(cairo_image_surface_get_width(window.canvas()), 1280);
}

TEST_F(DeviceTest, FullScreenByDefaultAndNormalModeLeavesIt) {
    sdl::Window window({});
    sdl::SdlDevice device(&window, fit, browser);
    EXPECT_TRUE(window.fullScreen());
    device.setDisplayMode(services::DisplayMode::Normal);
    EXPECT_FALSE(window.fullScreen());
    device.setDisplayMode(services::DisplayMode::FullScreenInteractive);
    EXPECT_TRUE(window.fullScreen());
}

// Input: a windowed 1280 × 800 window, so window units are design units.
class InputTest : public DeviceTest {
protected:
    // Built in order of dependence: the view refers to the stage, and the router to the view, the
    // device, the window and the fit.
    void SetUp() override {
        DeviceTest::SetUp();
        stage = std::make_unique<clips::Stage>(sdltest::buttonAndField());
        stage->start();
        window = std::make_unique<sdl::Window>(sdl::Window::Options{.windowed = true});
        device = std::make_unique<sdl::SdlDevice>(window.get(), fit, browser);
        view = std::make_unique<render::StageView>(*stage);
        router = std::make_unique<sdl::InputRouter>(*view, *device, *window, fit);
        auto btn = stage->at("btn");
        btn.on(clips::PointerEvent::Click, "t", [this] { events.push_back("click"); });
        btn.on(clips::PointerEvent::Enter, "t", [this] { events.push_back("enter"); });
        btn.on(clips::PointerEvent::Leave, "t", [this] { events.push_back("leave"); });
    }
    void TearDown() override {
        // The reverse of SetUp, so nothing outlives what it refers to. Left to the destructor, the
        // window would go only after the base class's TearDown.
        router.reset();
        view.reset();
        device.reset();
        window.reset();
        stage.reset();
        DeviceTest::TearDown();
    }

    // Goes straight to the router, past SDL's queue, so the effect is there on return. SDL
    // therefore adds no mouse events to a touch, and a test must send those itself.
    void send(SDL_Event e) { router->handle(e); }
    // Motion and button events lie in different members of SDL's union, so the coordinates must go
    // into the one that matches the type. The value of which tells a real mouse from one SDL makes
    // out of touches.
    void mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        send(e);
    }
    // SDL gives touch positions as fractions of the window: (200, 150) becomes 200/1280 = 0.15625
    // and 150/800 = 0.1875.
    void finger(Uint32 type, SDL_FingerID id, double x, double y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = float(x / 1280);
        e.tfinger.y = float(y / 800);
        send(e);
    }
    void key(SDL_Keycode sym, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        send(e);
    }
    void text(const char* typed) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event holds a fixed array; this copy cuts text that is too long and still ends it
        // with a zero.
        SDL_strlcpy(e.text.text, typed, sizeof e.text.text);
        send(e);
    }

    std::unique_ptr<clips::Stage> stage;
    std::unique_ptr<sdl::Window> window;
    std::unique_ptr<sdl::SdlDevice> device;
    std::unique_ptr<render::StageView> view;
    std::unique_ptr<sdl::InputRouter> router;
    std::vector<std::string> events;
};

TEST_F(InputTest, TheMouseHoversAndClicksWithTheLeftButtonOnly) {
    mouse(SDL_MOUSEMOTION, 200, 150);
    mouse(SDL_MOUSEBUTTONDOWN, 200, 150, 0, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEBUTTONUP, 200, 150, 0, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEBUTTONDOWN, 200, 150);
    mouse(SDL_MOUSEBUTTONUP, 200, 150);
    mouse(SDL_MOUSEMOTION, 700, 700);
    // The first move gives the enter, the right button's press and release give nothing, the left
    // pair gives the one click, and the last move gives the leave.
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "click", "leave"}));
}

TEST_F(InputTest, AFingerTapsOnceAndTheMouseEventsSdlMakesOfItAreIgnored) {
    finger(SDL_FINGERDOWN, 7, 200, 150);
    // Taken as a real mouse, this press and its release below would add a second click to the
    // finger's own.
    mouse(SDL_MOUSEBUTTONDOWN, 200, 150, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERDOWN, 8, 200, 150);  // a second finger points at nothing
    finger(SDL_FINGERUP, 8, 200, 150);
    mouse(SDL_MOUSEBUTTONUP, 200, 150, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERUP, 7, 200, 150);
    // The lifted finger hovers over nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "click", "leave"}));
}

TEST_F(InputTest, KeysReachTheDeviceHandlersFirst) {
    std::vector<std::string> keys;
    device->onKeyDown([&](services::KeyEvent& e) { keys.push_back(e.name); });
    key(SDLK_AC_BACK);
    key(SDLK_ESCAPE);
    EXPECT_EQ(keys, (std::vector<std::string>{"back", "escape"}));
}

TEST_F(InputTest, TextInputIsOnOnlyWhileAFieldHasFocus) {
    // Focus changes on the stage, while text input is a state of SDL's. This call brings the two
    // into line, so it comes before each check.
    router->syncWindow();
    EXPECT_FALSE(SDL_IsTextInputActive());
    mouse(SDL_MOUSEBUTTONDOWN, 150, 320);
    mouse(SDL_MOUSEBUTTONUP, 150, 320);
    router->syncWindow();
    EXPECT_TRUE(SDL_IsTextInputActive());
    // A press away from the field takes its focus, which must also end text input.
    mouse(SDL_MOUSEBUTTONDOWN, 700, 700);
    mouse(SDL_MOUSEBUTTONUP, 700, 700);
    router->syncWindow();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(InputTest, TypingEditingAndPastingGoToTheFocusedField) {
    text("lost");  // no field has focus yet
    EXPECT_EQ(stage->at("field").text(), "");
    mouse(SDL_MOUSEBUTTONDOWN, 150, 320);
    mouse(SDL_MOUSEBUTTONUP, 150, 320);
    text("h\xC3\xA9");  // hé
    text("y");
    key(SDLK_BACKSPACE);
    EXPECT_EQ(stage->at("field").text(), "h\xC3\xA9");
    // The caret must pass both bytes of é in one step. A step of one byte would leave it inside
    // the character, and the Backspace below would break é instead of removing the h.
    key(SDLK_LEFT);
    key(SDLK_BACKSPACE);  // a whole code point before the caret
    EXPECT_EQ(stage->at("field").text(), "\xC3\xA9");
    // Puts the caret behind the é, so that the paste is added at the end.
    key(SDLK_END);
    ASSERT_EQ(SDL_SetClipboardText(" ok"), 0) << SDL_GetError();
    key(SDLK_v);  // a plain v is typed text, which comes as SDL_TEXTINPUT
    key(SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(stage->at("field").text(), "\xC3\xA9 ok");
    key(SDLK_HOME);
    // Deletes forwards from the start: both bytes of é go at once, leaving the pasted text with
    // its leading space.
    key(SDLK_DELETE);
    EXPECT_EQ(stage->at("field").text(), " ok");
}

TEST_F(InputTest, CompositionIsShownNotTyped) {
    // The field needs the focus first, since composition belongs to the field being edited.
    mouse(SDL_MOUSEBUTTONDOWN, 150, 320);
    mouse(SDL_MOUSEBUTTONUP, 150, 320);
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    SDL_strlcpy(e.edit.text, "ka", sizeof e.edit.text);
    send(e);
    EXPECT_EQ(view->editor().composition(), "ka");
    EXPECT_EQ(stage->at("field").text(), "");
    // The commit arrives as ordinary text input, and only the committed character enters the
    // field: the "ka" shown before must leave nothing behind.
    text("\xE3\x81\x8B");  // the input method commits か
    EXPECT_EQ(stage->at("field").text(), "\xE3\x81\x8B");
}

}  // namespace
