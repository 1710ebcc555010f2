#pragma once
#include <functional>
#include <iosfwd>
#include <vector>

#include "app/CommandLine.hpp"
#include "app/FrameObserver.hpp"
#include "app/Game.hpp"
#include "app/ProgressBar.hpp"
#include "app/ScriptPlayer.hpp"
#include "app/Summary.hpp"
#include "platform/headless/HeadlessClock.hpp"

namespace app {

// Runs frames of 1/60 s of the device clock for `seconds` (the clock runs on while the game's time
// scale is 0, so a paused game still ends), as fast as the CPU allows or sleeping to real time. The
// script's commands run between frames, at their device time, then `betweenFrames` (the autoplayer,
// the balance report) with the same time. The observers see every frame once its input is in. Stops
// early when the game quits; the state is saved at the end.
using BetweenFrames = std::function<void(double deviceSeconds)>;
RunFacts RunHeadless(Game& game, eng::VirtualClock& clock, ScriptPlayer& script, double seconds, Speed speed,
                     ProgressBar& progress, std::ostream& log, const BetweenFrames& betweenFrames = {},
                     const std::vector<FrameObserver*>& observers = {});

}  // namespace app
