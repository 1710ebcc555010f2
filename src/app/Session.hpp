#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Away.hpp"
#include "app/AwayTakeover.hpp"
#include "app/Device.hpp"
#include "app/FrameObserver.hpp"
#include "app/Game.hpp"
#include "app/Summary.hpp"
#include "platform/ServicesMode.hpp"
#include "scene/SceneData.hpp"

namespace app {

class InputRecorder;
class ClockRecordingOs;
class StatisticsKeeper;

// What a session is, beside its device and observers.
struct SessionConfig {
  std::filesystem::path dataDir;
  uint64_t seed = 1;
  eng::ServicesMode servicesMode;
  std::string servicesText = "normal";              // as the command line gave it, for a recording
  std::filesystem::path sceneFile;                  // for a recording's scene hash
  std::optional<std::filesystem::path> record;      // every input of the session, to replay it
  std::optional<std::filesystem::path> summary;     // the final state as JSON
  std::optional<std::filesystem::path> screenshot;  // the last frame as PNG
  AwayConfig away;                                  // time away: credited or not, how
  std::string language = "ko";                      // the texts' language from the start
};

// One way of playing the game, whichever: the session owns the game, the device it plays on and the
// observers of its frames. Who calls Step differs: a `while` on the desktop and headless, the
// browser's frame callback there.
//
//   Session session(device, data, config, out, err);   // the game is built, nothing has run
//   session.Observe(..., Stage::Input);                // script, autoplayer or replayed input
//   session.Observe(..., Stage::Watch);                // checks, report
//   while (session.Step()) {}
//   return session.Finish();                           // the exit code
//
// Step() runs one device frame, in this order:
//
//   | # | who            | does                                                                    |
//   |---|----------------|-------------------------------------------------------------------------|
//   | 1 | session        | nothing, and false, once the game asked to quit or Finish ran            |
//   | 2 | device         | BeginFrame: its own input (window events) in; the frame's length, or    |
//   |   |                | none when its time is up or the window closed (false)                   |
//   | 2a| takeover       | Away's catch-up, while it plays time away in slices, takes the frame:   |
//   |   |  (AwayTakeover)| a slice (the back key asks for the estimate), its progress shown, the   |
//   |   |                | device's EndFrame; 3 to 8 wait for its end, and it goes on at 9         |
//   | 3 | Input stage    | BeforeFrame, in the order observed: script commands due by the device   |
//   |   |                | clock (from frame 1 on), the autoplayer, the replayed input             |
//   | 4 | recorder       | BeforeFrame: writes down the input the frame is about to see            |
//   | 5 | Watch stage    | BeforeFrame                                                             |
//   | 6 | scene          | Scene::Frame(length): fixed steps, frame hooks, destroys, store flush;  |
//   |   |                | the statistics count it as live play                                    |
//   | 7 | device         | EndFrame: shows the frame, moves its clock on, paces                    |
//   | 8 | every observer | AfterFrame, same order as 3–5 (the device clock now at the frame's end) |
//   | 8a| Away           | AfterFrame: time away measured (the start, a stall) and its catch-up    |
//   |   |                | begun, the welcome-back card, the accounted time written once a second  |
//   | 9 | session        | true while another frame may follow                                     |
//
// Finish() ends the session once: the device stops (the progress bar cleared), the game saves and
// flushes, the statistics are written, the state hash is taken; then the screenshot, the summary line (headless) and the summary
// JSON; then each observer finishes (the recording closed with the hash, the report written, the
// checks' and the replay's verdicts). It returns the largest exit code of these: 0 all well, 1 a file
// or a check failed or the replay ended elsewhere.
class Session {
 public:
  enum class Stage {
    Input,  // gives the frame input: runs before the recorder writes the frame's input down
    Watch,  // only looks
  };

  // Builds the game on the device (and starts the recording, which carries the data directory's files
  // as they were, before the game touches them). Throws RecordingError when the recording cannot be
  // started. `out` takes the summary line, `err` the messages; both outlive the session.
  Session(std::unique_ptr<Device> device, const scene::SceneData& data, const SessionConfig& config,
          std::ostream& out, std::ostream& err);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void Observe(std::unique_ptr<FrameObserver> observer, Stage stage);
  // Runs one device frame (the table above); false when the session is over and Finish is due.
  bool Step();
  // Ends the session (above); its exit code. Later calls return the same code and do nothing.
  int Finish();
  // Saves the game now, with the time it is accounted for (the page is being hidden or closed).
  bool SaveNow();
  // Plays `seconds` that passed without a frame (a tab the browser froze or kept asleep) as time away:
  // exact within the budget, the rest estimated, the welcome-back card after, as at a start. False when
  // time away is not credited or a catch-up already runs.
  bool CreditAway(double seconds);
  // Whether a catch-up of time away takes the frames now.
  bool CatchingUp() const { return away_ && away_->CatchingUp(); }

  Game& game() { return *game_; }
  const Game& game() const { return *game_; }
  eng::Scene& scene() { return game_->scene(); }
  Device& device() { return *device_; }
  uint64_t Frames() const { return frames_; }
  // What the run did; complete once Finish ran.
  const RunFacts& facts() const { return facts_; }
  // What the last time away brought, once its catch-up ended.
  std::optional<AwayReport> away() const { return away_ ? away_->report() : std::nullopt; }

 private:
  std::unique_ptr<Device> device_;
  SessionConfig config_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<InputRecorder> recorder_;
  std::unique_ptr<ClockRecordingOs> recordingOs_;
  std::unique_ptr<Game> game_;
  std::vector<std::unique_ptr<FrameObserver>> inputs_, watches_;
  std::chrono::steady_clock::time_point wallStart_;
  uint64_t frames_ = 0;
  RunFacts facts_;
  std::optional<int> exitCode_;

  std::unique_ptr<AwayTakeover> away_;  // time away, when it is credited
  std::unique_ptr<StatisticsKeeper> statistics_;
};

}  // namespace app
