#pragma once
#include <string_view>

namespace eng::sdl {

// The title of the box that says why the game could not start.
inline constexpr std::string_view kStartFailureTitle = "Orbalune cannot start";

// Shows why a window could not start in a message box of the desktop, for a game started where nobody
// reads its error output (the desktop's menu). Waits until it is closed; returns at once where no
// display can show it.
void ShowStartFailure(std::string_view message);

}  // namespace eng::sdl
