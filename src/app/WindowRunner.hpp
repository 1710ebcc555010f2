#pragma once
#include <iosfwd>
#include <optional>
#include <vector>

#include "app/FrameObserver.hpp"
#include "app/Game.hpp"
#include "app/ScriptPlayer.hpp"
#include "app/Summary.hpp"
#include "platform/sdl/SdlWindow.hpp"

namespace app {

// Runs the game in its window at real time: the window's events and the script's commands feed the
// input, each frame advances by the time that passed (a stall counts as at most a quarter second) and
// is drawn, then the window paces the loop (see SdlWindow::Pace). Ends when the window is closed, the game quits, or after `seconds` when given; the state is
// saved at the end. The observers see every frame, after its input.
RunFacts RunWindow(Game& game, eng::sdl::SdlWindow& window, ScriptPlayer& script,
                   std::optional<double> seconds, std::ostream& log,
                   const std::vector<FrameObserver*>& observers = {});

}  // namespace app
