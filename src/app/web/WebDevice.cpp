#include "app/web/WebDevice.hpp"

#include <SDL.h>
#include <emscripten.h>

#include <iostream>

#include "app/desktop/Settings.hpp"
#include "app/web/WebTargets.hpp"
#include "platform/sdl/UiWalk.hpp"

namespace app::web {
namespace {

// The page's input over the game's text field (a phone's keyboard, input methods, paste): shown at the
// rectangle in CSS pixels with the field's text, or hidden.
EM_JS(void, PageField, (int shown, double x, double y, double w, double h, const char* text, int decimal), {
  Module.orbaluneField(shown ? { x, y, w, h, text: UTF8ToString(text), decimal: !!decimal } : null);
});
EM_JS(void, PageOpenUrl, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
EM_JS(void, PageKeepAwake, (), { Module.orbaluneKeepAwake(); });
// 1 when the player last pointed with a finger (before any input: a phone's screen), 0 for a mouse or keys.
EM_JS(int, PagePointsByTouch, (), { return Module.orbalunePointsByTouch() ? 1 : 0; });

Pointing PointingNow() {
  return PagePointsByTouch() != 0 ? Pointing::Touch : Pointing::Mouse;
}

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
  device->settings_ =
      std::make_unique<WebSettings>(device->audio_, app::desktop::LoadSettings(settingsFile, log), settingsFile, log);
  return device;
}

void WebDevice::Attach(eng::Scene& scene) {
  settings_->Attach(scene);
  screens_.Attach(scene, PointingNow());
}

void WebDevice::Detach() {
  settings_.reset();
}

std::optional<double> WebDevice::BeginFrame(eng::Scene& scene) {
  // The page queues its events as they come: what this frame will take is there to be seen first.
  acted_ = false;
  for (const auto type : {SDL_MOUSEBUTTONUP, SDL_FINGERUP, SDL_KEYDOWN})
    acted_ = acted_ || SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, type, type) > 0;
  if (!window_->PumpEvents(scene)) return std::nullopt;
  if (settings_) settings_->BeforeFrame(scene, next_);
  screens_.BeforeFrame(PointingNow());
  return next_;
}

// The page's input follows the field: where it is drawn, what it holds.
void WebDevice::FollowField(const eng::Scene& scene) {
  eng::UiTextField* field = eng::sdl::FocusedField(scene);
  if (field == nullptr) {
    if (field_) PageField(0, 0, 0, 0, 0, "", 0);
    field_.Reset();
    return;
  }
  const eng::PixelRect at = CssRectOf(window_->router(), eng::ComputeRect(field->gameObject()));
  if (field == field_.Get() && at.x == fieldShownAt_.x && at.y == fieldShownAt_.y && at.w == fieldShownAt_.w &&
      at.h == fieldShownAt_.h)
    return;
  field_ = field;
  fieldShownAt_ = at;
  PageField(1, at.x, at.y, at.w, at.h, field->text.c_str(), field->decimalOnly ? 1 : 0);
}

void WebDevice::EndFrame(const eng::Scene& scene, double seconds) {
  if (draw_) FollowField(scene);
  if (draw_) window_->Present(scene);
  seconds_ += seconds;
}

bool WebDevice::Screenshot(const eng::Scene&, const std::filesystem::path&, std::string& why) {
  why = "the page shows its own frames";
  return false;
}

}  // namespace app::web
