#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>

#include "app/Away.hpp"

namespace app {

class Device;
class Game;

// Time away over a session: measured once the start-up frame has loaded the stored game and at every
// stall between frames, played by a CatchUp, and told on the welcome-back card once it ended. While a
// catch-up plays in slices (the window, the page) it takes the device's frames over (Session.hpp).
class AwayTakeover {
 public:
  AwayTakeover(Game& game, Device& device, const AwayConfig& config, std::ostream& err);
  ~AwayTakeover();
  AwayTakeover(const AwayTakeover&) = delete;
  AwayTakeover& operator=(const AwayTakeover&) = delete;

  // Asked first each frame, once the device began it: while a catch-up is under way the frame is its
  // own, and this plays a slice of it (the back key or the panel's skip asks for the estimate), shows
  // its progress, and ends the device's frame; true then. False: the frame is the game's.
  bool TakeFrame(double frameSeconds);
  // After a frame of the game's: measures the time away (the first time: since the stored game was
  // accounted for; later: a stall between frames) and starts its catch-up (played at once where there
  // are no slices), shows the welcome once the run is live, writes the accounted time once a second.
  void AfterFrame(double frameSeconds);
  // Writes the time the stored game is accounted for (before a save between frames).
  void WriteAccountedTime();
  // The session closes: a catch-up under way stops with its rest owed to the next start; else the
  // accounted time is written.
  void Finish();
  // What the last time away brought, once its catch-up ended.
  const std::optional<AwayReport>& report() const { return report_; }

 private:
  int64_t NowMs() const;
  void StartCatchUp(double seconds, int64_t startMs, int64_t nowMs, bool startup);
  void EndCatchUp(bool estimate);
  void ShowWelcome();

  Game& game_;
  Device& device_;
  AwayConfig config_;
  std::ostream& err_;
  std::unique_ptr<CatchUp> catchUp_;
  std::optional<AwayReport> report_;
  bool started_ = false, clockSetBackSaid_ = false;
  int64_t highWaterMs_ = 0;      // the stored time when the clock reads earlier: kept, never moved back
  int64_t lastFrameWallMs_ = 0;  // the wall clock at the end of the last frame: a longer gap is played
  double nextClockWrite_ = 0;    // device seconds of the next write of the accounted time
  bool catchUpFromStart_ = false;
  std::optional<AwayReport> welcomeDue_;  // the welcome-back card, once the run is live
};

}  // namespace app
