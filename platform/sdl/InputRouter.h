#pragma once
// SDL's input events to the course: the mouse and the first finger to the
// pointer tracker in design coordinates, keys to the device's key handlers
// and then to the focused field, typed text and input-method composition to
// the text editor. It also keeps the window in step with them: text input
// (and the on-screen keyboard) on only while a field has focus, and the
// pointing hand over buttons.

#include <SDL.h>

#include <optional>

#include "platform/render/ContentFit.h"
#include "platform/render/StageView.h"
#include "platform/sdl/SdlDevice.h"
#include "platform/sdl/Window.h"

namespace sdl {

class InputRouter {
public:
    InputRouter(render::StageView& view, SdlDevice& device, Window& window, const render::ContentFit& fit);

    // True when the event was input (pointer, key or text).
    bool handle(const SDL_Event& event);
    // After each loop turn: text input and cursor follow what the turn did.
    void syncWindow();

private:
    void pointerButton(const SDL_MouseButtonEvent& e);
    void finger(const SDL_TouchFingerEvent& e);
    void keyDown(const SDL_KeyboardEvent& e);
    bool editKey(const SDL_Keysym& key);
    render::Point designAt(double windowX, double windowY) const;
    render::Point designAtFinger(float x, float y) const;

    render::StageView& view_;
    SdlDevice& device_;
    Window& window_;
    const render::ContentFit& fit_;
    // Only one finger points at a time; the others are ignored until it lifts.
    std::optional<SDL_FingerID> finger_;
    bool textInputOn_;
};

}  // namespace sdl
