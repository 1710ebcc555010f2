#pragma once
#include <chrono>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>

#include "app/AppMessages.hpp"
#include "app/CommandLine.hpp"
#include "app/Device.hpp"
#include "app/SessionSetup.hpp"
#include "app/desktop/DesktopSession.hpp"
#include "platform/sdl/DrawResources.hpp"
#include "platform/sdl/SdlAudio.hpp"
#include "platform/sdl/SdlWindow.hpp"

namespace app {

// The game's window at real time: each frame takes the window's events, lasts the time that passed
// since the last one (a stall counts as at most kLongestFrame) and is drawn and shown. Ends when the
// window is closed, or after `seconds` of its clock when given. The desktop settings (the overlay,
// F11, muting while unfocused) are followed as the frames go. Pacing lives here: the scene neither
// knows nor cares how often frames come.
class WindowDevice : public Device {
 public:
  // Opens the window (with the desktop settings and the command line's choices over them); null after
  // a message on `err` when there is no display or no font.
  static std::unique_ptr<WindowDevice> Open(const PlayOptions& options, std::ostream& err);
  ~WindowDevice() override;

  eng::Os& Os() override { return os_; }
  eng::AudioDevice& Audio() override { return audio_; }
  void Attach(eng::Scene& scene) override;
  void Detach() override;
  std::optional<double> BeginFrame(eng::Scene& scene) override;
  void EndFrame(const eng::Scene& scene, double seconds) override;
  double Seconds() const override { return seconds_; }
  bool Screenshot(const eng::Scene& scene, const std::filesystem::path& png, std::string& why) override;
  bool PrintsSummaryLine() const override { return false; }
  bool WaitsForServices() const override { return false; }
  std::optional<std::string> SettingsServer() const override { return settingsServer_; }

  eng::sdl::SdlWindow& window() { return *window_; }
  // The desktop settings as the window opened with them.
  const scene::DesktopSettings& startSettings() const { return startSettings_; }

 private:
  WindowDevice(std::unique_ptr<eng::sdl::DrawResources> resources, std::optional<double> seconds);

  std::unique_ptr<eng::sdl::DrawResources> resources_;
  std::unique_ptr<eng::sdl::SdlWindow> window_;
  eng::DesktopOs os_{AppMessages()};
  eng::sdl::SdlAudio audio_;
  std::unique_ptr<desktop::DesktopSession> desktop_;
  std::optional<double> limit_;
  scene::DesktopSettings startSettings_;
  std::optional<std::string> settingsServer_;
  double seconds_ = 0;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace app
