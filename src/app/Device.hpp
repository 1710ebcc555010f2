#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/Audio.hpp"
#include "platform/Os.hpp"

namespace eng {
class Scene;
}

namespace app {

// What a session plays on: the clock and its pacing, the operating system and the audio the game
// reaches, and where the frames go. The headless device runs frames of 1/60 s of a virtual clock (and
// draws nothing), the window's follows real time and shows each frame, the replay's runs the recorded
// frames at their recorded lengths; the browser's frame callback drives its own. The session asks
// for one frame at a time (Session::Step); a device never loops by itself.
class Device {
 public:
  virtual ~Device() = default;

  // What the game reaches; both outlive the game.
  virtual eng::Os& Os() = 0;
  virtual eng::AudioDevice& Audio() = 0;
  // How often the preference store may reach the disk at most (zero: at every frame that changed it).
  virtual std::chrono::milliseconds MinimumFlushInterval() const { return std::chrono::milliseconds(0); }
  // Whether each frame waits for a services server's answers, as a device clock that runs apart from
  // the wall clock must for the answers to land on the same frames every run (headless: yes).
  virtual bool WaitsForServices() const { return true; }
  // A services server the device's own settings choose (the window's "cloud" setting), or none.
  virtual std::optional<std::string> SettingsServer() const { return std::nullopt; }

  // Called once the game is built, and once before it is torn down.
  virtual void Attach(eng::Scene&) {}
  virtual void Detach() {}

  // Starts a frame: the device's own input for it goes into the scene (the window's events). Its
  // length in seconds, or nullopt when the device has no more frames (its time is up, the window was
  // closed); then the session ends.
  virtual std::optional<double> BeginFrame(eng::Scene& scene) = 0;
  // After the frame ran: shows it, moves the device clock on by `seconds`, paces (sleeps to real time,
  // draws a progress bar).
  virtual void EndFrame(const eng::Scene& scene, double seconds) = 0;
  // The device clock: the seconds of the frames so far.
  virtual double Seconds() const = 0;

  // At the end, before anything is written: clears what it drew on the terminal.
  virtual void Stop() {}
  // Writes the last frame as a PNG file; false with a message in `why`.
  virtual bool Screenshot(const eng::Scene& scene, const std::filesystem::path& png, std::string& why) = 0;
  // Whether the end prints the one-line summary of the run (headless: yes; the window: no).
  virtual bool PrintsSummaryLine() const { return true; }
};

}  // namespace app
