/*
 * Runs the game's session on the page's canvas, with opening addresses and keeping the screen
 * awake handed to the browser through small JavaScript calls. Open builds drawing resources,
 * window and settings in that order, each needing an earlier one. Next sets a frame's length and
 * visibility; BeginFrame then takes events and updates the settings, and EndFrame shows the
 * picture and counts the time.
 */
#include "app/web/WebDevice.hpp"

#include <emscripten.h>

#include <iostream>

#include "app/desktop/Settings.hpp"

namespace app::web {
namespace {

EM_JS(void, PageOpenUrl, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
EM_JS(void, PageKeepAwake, (), { Module.orbaluneKeepAwake(); });
EM_JS(int, PagePointsByTouch, (), { return window.matchMedia && window.matchMedia("(pointer: coarse)").matches ? 1 : 0; });

}  // namespace

bool WebOs::PointsByTouch() const { return PagePointsByTouch() != 0; }

void WebOs::KeepScreenAwake() {
  PageKeepAwake();
}

void WebOs::OpenUrl(const std::string& url) {
  if (!eng::IsWebAddress(url)) {
    std::cerr << "orbalune: not a web address: " << url << "\n";
    return;
  }
  PageOpenUrl(url.c_str());
}

std::unique_ptr<WebDevice> WebDevice::Open(const std::filesystem::path& font, const std::filesystem::path& settingsFile,
                                           std::ostream& log, std::string& why) {
  std::unique_ptr<WebDevice> device(new WebDevice());
  device->resources_ = eng::sdl::DrawResources::Create(font, why);
  if (!device->resources_) return nullptr;
  device->window_ = eng::sdl::SdlWindow::Open(eng::sdl::WindowOptions{}, *device->resources_, why);
  if (!device->window_) {
    why = "the canvas cannot be drawn on: " + why;
    return nullptr;
  }
  // The settings keep a reference to audio_, which stays valid because the device is already on
  // the heap and only its pointer moves.
  device->settings_ =
      std::make_unique<WebSettings>(device->audio_, app::desktop::LoadSettings(settingsFile, log), settingsFile, log);
  return device;
}

void WebDevice::Attach(eng::Scene& scene) {
  settings_->Attach(scene);
}

void WebDevice::Detach() {
  // Destroying the settings clears the callbacks they put in the overlay and the guide; BeginFrame
  // tests settings_ because frames may still be asked for afterwards.
  settings_.reset();
}

std::optional<double> WebDevice::BeginFrame(eng::Scene& scene) {
  if (!window_->PumpEvents(scene)) return std::nullopt;
  if (settings_) settings_->BeforeFrame(scene, next_);
  return next_;
}

void WebDevice::EndFrame(const eng::Scene& scene, double seconds) {
  // An undrawn catch-up frame skips only the drawing: its seconds still count.
  if (draw_) window_->Present(scene);
  seconds_ += seconds;
}

bool WebDevice::Screenshot(const eng::Scene&, const std::filesystem::path&, std::string& why) {
  why = "the page shows its own frames";
  return false;
}

}  // namespace app::web
