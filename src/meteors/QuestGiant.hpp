#pragma once
#include <functional>

// How a planet quest's giant meteor ended, told in the step it died in. The run controller turns it
// into the quest's result (it hands the quest-boss pool its handler); the meteors know no more of the
// quests than this.
enum class GiantEnd {
  Destroyed,  // by the player's weapons: the quest of the current area is won
  Crashed,    // by touching the ship: the quest is lost
};
using GiantEndHandler = std::function<void(GiantEnd)>;
