#pragma once
// The window manager's full-screen state of a window on X11 (the desktop
// conventions' _NET_WM_STATE), set and read by the course itself.
//
// Set on a window before it is mapped, the manager maps the window full
// screen at once. SDL's own request is made only once the window shows:
// the manager first maps it at its windowed size, then resizes it, and SDL
// polls for that, ten milliseconds at a time; the resize then has the first
// frame drawn a second time. A state set this way is unknown to SDL, which
// sees a window of the desktop's size: leaving it goes through
// leaveFullScreenState(). The window is mapped without waiting, so the
// manager maps it while the course sets itself up.

#include <SDL.h>

namespace sdl {

// Whether SDL's windows are X11 windows, whose state can be set so.
bool canSetFullScreenStateBeforeMapping();
// False where it cannot be set (not X11, or the window already mapped).
bool setFullScreenStateBeforeMapping(SDL_Window* window);
// Whether the window manager shows the window full screen; SDL's own flag
// where the manager cannot be asked.
bool shownFullScreen(SDL_Window* window);
// Maps the window and returns at once: the window manager maps it while the
// course goes on. False where it cannot (not X11); SDL_ShowWindow then.
bool mapWithoutWaiting(SDL_Window* window);
// Waits until the window shows on the screen (at most a second).
void awaitMapped(SDL_Window* window);
// Drops the window's exposures that SDL has not taken yet.
void dropExposures(SDL_Window* window);
// Asks the window manager to take the full-screen state back.
void leaveFullScreenState(SDL_Window* window);

}  // namespace sdl
