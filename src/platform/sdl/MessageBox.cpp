#include "platform/sdl/MessageBox.hpp"

#include <SDL.h>

#include <string>

namespace eng::sdl {

void ShowStartFailure(std::string_view message) {
  // The video subsystem picks the desktop's own kind of box (without it SDL tries helper programs first).
  const bool video = SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!video) return;  // no display: stderr has said it
  const std::string title(kStartFailureTitle), text(message);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

}  // namespace eng::sdl
