/*
 * Drives the game from a real window and the steady clock. Open builds the device, Attach ties it
 * to a scene and starts the clock, then BeginFrame and EndFrame alternate until BeginFrame returns
 * nothing; Detach ends the desktop session. The seconds handed to EndFrame add up to the clock
 * that the time limit is checked against.
 */
#include "app/WindowDevice.hpp"

#include <algorithm>
#include <ostream>

#include "app/desktop/Settings.hpp"
#include "platform/sdl/Screenshot.hpp"

namespace app {

WindowDevice::WindowDevice(std::unique_ptr<eng::sdl::DrawResources> resources, std::optional<double> seconds)
    : resources_(std::move(resources)), limit_(seconds) {}

WindowDevice::~WindowDevice() = default;

std::unique_ptr<WindowDevice> WindowDevice::Open(const PlayOptions& options, std::ostream& err) {
  eng::sdl::StartRendererProbe();  // before the painters' threads start
  std::string why;
  std::unique_ptr<eng::sdl::DrawResources> resources = eng::sdl::DrawResources::Create({}, why);
  if (!resources) {
    err << "orbalune: " << why << "\n";
    return nullptr;
  }
  const std::optional<std::filesystem::path> settingsFile = desktop::SettingsFile();
  const scene::DesktopSettings settings =
      settingsFile ? desktop::LoadSettings(*settingsFile, err) : scene::DesktopSettings{};
  // The constructor is private, which std::make_unique cannot reach. From here on an early return
  // frees everything through the device, the window before the drawing resources it was opened
  // with.
  std::unique_ptr<WindowDevice> device(new WindowDevice(std::move(resources), options.seconds));
  device->startSettings_ = settings;
  if (settings.cloudOnServer) device->settingsServer_ = settings.cloudServer;
  device->window_ =
      eng::sdl::SdlWindow::Open(desktop::WindowOptionsFor(settings, options), *device->resources_, why);
  if (!device->window_) {
    err << "orbalune: " << why << " (no display? play with --headless)\n";
    return nullptr;
  }
  err << "orbalune: drawing with " << device->window_->rendererNote() << "\n";
  device->desktop_ = std::make_unique<desktop::DesktopSession>(*device->window_, device->audio_, settings,
                                                               settingsFile, err, options.language);
  return device;
}

// The first frame's time runs from here, once the game is built.
void WindowDevice::Attach(eng::Scene& scene) {
  desktop_->Attach(scene);
  last_ = std::chrono::steady_clock::now();
}

// The settings overlay's hold on the scene goes before the scene does.
void WindowDevice::Detach() {
  desktop_.reset();
}

std::optional<double> WindowDevice::BeginFrame(eng::Scene& scene) {
  // The limit is tested only between frames and the last frame is not shortened, so the clock can
  // end slightly past it.
  if (limit_ && seconds_ >= *limit_) return std::nullopt;
  if (!window_->PumpEvents(scene)) return std::nullopt;
  // The session is gone after Detach, hence the test.
  if (desktop_) desktop_->FollowWindow();
  const auto now = std::chrono::steady_clock::now();
  // After a gap of 3 s the frame lasts 0.25 s; last_ still moves to now, so the other 2.75 s are
  // dropped, not made up later.
  const double elapsed = std::min(std::chrono::duration<double>(now - last_).count(), kLongestFrame);
  last_ = now;
  return elapsed;
}

void WindowDevice::EndFrame(const eng::Scene& scene, double seconds) {
  window_->Present(scene);
  window_->Pace();  // see SdlWindow::Pace
  seconds_ += seconds;
}

bool WindowDevice::Screenshot(const eng::Scene& scene, const std::filesystem::path& png, std::string& why) {
  std::optional<eng::sdl::Pixels> frame = window_->Capture(scene, why);
  return frame && eng::sdl::WritePixelsPng(*frame, png, why);
}

}  // namespace app
