#pragma once
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/Device.hpp"
#include "platform/Os.hpp"
#include "platform/sdl/DrawResources.hpp"
#include "platform/sdl/SdlAudio.hpp"
#include "platform/sdl/SdlWindow.hpp"
#include "app/web/WebSettings.hpp"

namespace app::web {

// Addresses open in a new tab; the screen is kept awake through the page (the Wake Lock).
class WebOs : public eng::Os {
 public:
  void KeepScreenAwake() override;
  void OpenUrl(const std::string& url) override;
  bool PointsByTouch() const override;
};

// The page's canvas as a session's device. The page's frame callback says how long the coming frame
// is and whether it is drawn (a hidden tab catches up in frames drawn by nobody); the device takes the
// canvas's events, follows the settings and shows the frame.
class WebDevice : public app::Device {
 public:
  // Null with a message in `why` when the font or the canvas cannot be used.
  static std::unique_ptr<WebDevice> Open(const std::filesystem::path& font, const std::filesystem::path& settingsFile,
                                         std::ostream& log, std::string& why);

  // The next frame: its length and whether it is drawn.
  void Next(double seconds, bool draw) {
    next_ = seconds;
    draw_ = draw;
  }
  const WebSettings& settings() const { return *settings_; }
  WebSettings& settings() { return *settings_; }

  eng::Os& Os() override { return os_; }
  eng::AudioDevice& Audio() override { return audio_; }
  void Attach(eng::Scene& scene) override;
  void Detach() override;
  std::optional<double> BeginFrame(eng::Scene& scene) override;
  void EndFrame(const eng::Scene& scene, double seconds) override;
  double Seconds() const override { return seconds_; }
  bool Screenshot(const eng::Scene& scene, const std::filesystem::path& png, std::string& why) override;
  bool PrintsSummaryLine() const override { return false; }
  bool WaitsForServices() const override { return false; }  // a page never waits: answers come between frames

 private:
  WebDevice() = default;

  std::unique_ptr<eng::sdl::DrawResources> resources_;
  std::unique_ptr<eng::sdl::SdlWindow> window_;
  WebOs os_;
  eng::sdl::SdlAudio audio_;
  std::unique_ptr<WebSettings> settings_;
  double next_ = 0;
  bool draw_ = true;
  double seconds_ = 0;
};

}  // namespace app::web
