#include "platform/sdl/InputRouter.h"

#include "platform/sdl/KeyNames.h"

namespace sdl {

InputRouter::InputRouter(render::StageView& view, SdlDevice& device, Window& window, const render::ContentFit& fit)
    : view_(view), device_(device), window_(window), fit_(fit) {
    // SDL starts text input on desktops by itself; the course wants it only
    // while a field has focus, or the on-screen keyboard would cover the
    // screen on a tablet.
    SDL_StopTextInput();
    textInputOn_ = false;
}

render::Point InputRouter::designAt(double windowX, double windowY) const {
    return fit_.toDesign(window_.target(), {windowX, windowY});
}

render::Point InputRouter::designAtFinger(float x, float y) const {
    // Finger positions are fractions of the window as SDL measures it, which
    // may be larger than the window really is (see WindowSize.h).
    const WindowUnits units = reportedSize(window_.handle());
    return designAt(x * units.width, y * units.height);
}

bool InputRouter::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // Touch also arrives as mouse events; fingers are taken as such.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            view_.pointer().move(designAt(event.motion.x, event.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: pointerButton(event.button); return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: finger(event.tfinger); return true;
        case SDL_WINDOWEVENT:
            if (event.window.event != SDL_WINDOWEVENT_LEAVE) return false;
            if (!finger_) view_.pointer().leave();
            return true;
        case SDL_KEYDOWN: keyDown(event.key); return true;
        case SDL_TEXTINPUT:
            if (view_.editor().hasFocus()) view_.editor().insert(event.text.text);
            return true;
        case SDL_TEXTEDITING:
            if (view_.editor().hasFocus()) view_.editor().setComposition(event.edit.text);
            return true;
        default: return false;
    }
}

void InputRouter::pointerButton(const SDL_MouseButtonEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return;
    const render::Point at = designAt(e.x, e.y);
    if (e.type == SDL_MOUSEBUTTONDOWN) view_.pointer().press(at);
    else view_.pointer().release(at);
}

void InputRouter::finger(const SDL_TouchFingerEvent& e) {
    if (e.type == SDL_FINGERDOWN) {
        if (finger_) return;
        finger_ = e.fingerId;
        view_.pointer().press(designAtFinger(e.x, e.y));
        return;
    }
    if (!finger_ || *finger_ != e.fingerId) return;
    const render::Point at = designAtFinger(e.x, e.y);
    if (e.type == SDL_FINGERMOTION) {
        view_.pointer().move(at);
        return;
    }
    finger_.reset();
    view_.pointer().release(at);
    // A lifted finger hovers over nothing.
    view_.pointer().leave();
}

void InputRouter::keyDown(const SDL_KeyboardEvent& e) {
    const bool cancelled = device_.keyDown(keyName(e.keysym.sym));
#ifdef __ANDROID__
    // Uncancelled, the Back key does what it does in every app: go back.
    if (!cancelled && e.keysym.sym == SDLK_AC_BACK) SDL_AndroidBackButton();
#else
    // On a desktop neither Back nor Escape ends the course: only its quit
    // control and the window's close button do.
    (void)cancelled;
#endif
    if (view_.editor().hasFocus()) editKey(e.keysym);
}

bool InputRouter::editKey(const SDL_Keysym& key) {
    render::TextEditor& editor = view_.editor();
    const bool command = (key.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    switch (key.sym) {
        case SDLK_BACKSPACE: editor.backspace(); return true;
        case SDLK_DELETE: editor.deleteForward(); return true;
        case SDLK_LEFT: editor.left(); return true;
        case SDLK_RIGHT: editor.right(); return true;
        case SDLK_HOME: editor.home(); return true;
        case SDLK_END: editor.end(); return true;
        case SDLK_PASTE: break;
        case SDLK_v:
            if (!command) return false;
            break;
        case SDLK_INSERT:
            if (!(key.mod & KMOD_SHIFT)) return false;
            break;
        default: return false;
    }
    if (char* text = SDL_GetClipboardText()) {
        editor.paste(text);
        SDL_free(text);
    }
    return true;
}

void InputRouter::syncWindow() {
    const bool wanted = view_.wantsTextInput();
    if (wanted != textInputOn_) {
        wanted ? SDL_StartTextInput() : SDL_StopTextInput();
        textInputOn_ = wanted;
    }
    window_.setHandCursor(view_.cursor() == render::Cursor::PointingHand);
}

}  // namespace sdl
