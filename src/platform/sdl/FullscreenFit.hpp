#pragma once

struct SDL_Window;
struct SDL_Rect;

namespace eng::sdl {

// Moves and sizes an X11 window to `where` (screen pixels) itself. SDL asks the window manager to make
// a window fullscreen; with none (a bare X server, a kiosk) nobody resizes it, and SDL, which believes
// it now covers the display, draws a display-sized frame whose top-left corner the small window shows.
// False, doing nothing, on other systems or when the X library cannot be reached.
bool PlaceWindowOnX11(SDL_Window* window, const SDL_Rect& where);

}  // namespace eng::sdl
