#pragma once
// The size the window really has on the screen, in window units. SDL takes
// its own word for it: asked for full screen on an X server whose window
// manager does nothing (a kiosk, a bare server), it reports the desktop's
// size while the window keeps its old one, and a picture drawn for the
// reported size is mostly cut off. On X11 the server is asked instead;
// elsewhere SDL's size stands.

#include <SDL.h>

namespace sdl {

struct WindowUnits {
    int width = 0, height = 0;
    friend bool operator==(const WindowUnits&, const WindowUnits&) = default;
};

// SDL's idea of the window's size.
WindowUnits reportedSize(SDL_Window* window);
// The window system's; SDL's where it cannot be asked.
WindowUnits realSize(SDL_Window* window);

// Whether a window manager looks after SDL's X display. Without one a
// full-screen request changes nothing on the screen, yet SDL waits for it
// (about a tenth of a second). True where it cannot be asked.
bool windowManagerRuns();

}  // namespace sdl
