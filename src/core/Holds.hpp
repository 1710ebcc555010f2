#pragma once
#include <cstdint>

namespace core {

// What holds the run besides its screen. Each hold is pushed and popped by its owner; the run
// controller (GMMove) derives the pause from them and from the screen, and is the only writer of the
// time scale and of whether the run is live.
//
// | hold       | pushed by                              | popped by                        | the run              |
// |------------|----------------------------------------|----------------------------------|----------------------|
// | ExitDialog | the back key (the dialog opens)        | ExitNo; the way out, as it quits | paused (time 0)      |
// | Cloud      | a cloud save or load as it starts      | its reply, or its cancel         | paused (time 0)      |
// | CatchUp    | the catch-up of time away at the start | its end                          | live under the title |
//
// The time scale is 0 while a pausing hold is held, else 1; the run is live on its live screens and
// while the catch-up holds it.
enum class Hold : uint8_t { ExitDialog, Cloud, CatchUp };

class RunHolds {
 public:
  virtual void PushHold(Hold hold) = 0;
  // Ends the latest hold of that kind (nothing when none is held).
  virtual void PopHold(Hold hold) = 0;
  // The save on the way out ended: the exit dialog's hold ends with the game, which quits.
  virtual void Leave() = 0;

 protected:
  ~RunHolds() = default;
};

}  // namespace core
