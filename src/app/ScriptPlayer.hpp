#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "app/FrameObserver.hpp"
#include "app/Script.hpp"
#include "platform/Scene.hpp"

namespace app {

// Plays script commands into a running scene, between frames, as a player's input would arrive:
// presses click the bound button (nothing when it is hidden or not interactable), calls run an action
// or animation event directly, the pointer and the back key go into the next frame's input, and typed
// text goes to the text field that is shown. As a session's observer it runs the commands due by the
// device clock before each frame after the start-up frame, so that time-0 input follows the start-up.
class ScriptPlayer final : public FrameObserver {
 public:
  // `log`: where the notes on commands that found nothing to act on go.
  ScriptPlayer(std::vector<ScriptCommand> commands, std::string sourceName, std::ostream& log);

  void BeforeFrame(eng::Scene& scene, const Frame& frame) override {
    if (frame.index > 0) RunDue(frame.deviceSeconds, scene, log_);
  }

  // Lines that cannot work in this scene ("FILE:LINE: no button is bound to X"); empty when none.
  std::vector<std::string> Check(const eng::Scene& scene) const;
  // Runs, in order, every command not yet run whose time is at or before `deviceSeconds`. Notes on
  // commands that found nothing to act on go to `log`.
  void RunDue(double deviceSeconds, eng::Scene& scene, std::ostream& log);
  // Commands that never ran (their time lies beyond the run's end).
  size_t Remaining() const { return commands_.size() - next_; }

 private:
  void Run(const ScriptCommand& command, eng::Scene& scene, std::ostream& log);
  std::string Where(const ScriptCommand& command) const;

  std::vector<ScriptCommand> commands_;
  std::string source_;
  std::ostream& log_;
  size_t next_ = 0;
};

// The first object in play (else any non-template object) carrying a behaviour of the class.
eng::GameObject* FindObjectWithBehaviour(const eng::Scene& scene, std::string_view className);

}  // namespace app
