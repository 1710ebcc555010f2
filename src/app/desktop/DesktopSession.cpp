#include "app/desktop/DesktopSession.hpp"

#include <cmath>
#include <utility>

#include "app/desktop/Settings.hpp"
#include "guide/GuideMove.hpp"
#include "platform/Languages.hpp"
#include "platform/sdl/Letterbox.hpp"

namespace app::desktop {

PixelSize WindowSizeFor(const scene::DesktopSettings& settings) {
  const float scale = static_cast<float>(settings.interfaceScale) / 100.0f;
  return {static_cast<int>(std::lround(eng::sdl::kCanvasWidth * scale)),
          static_cast<int>(std::lround(eng::sdl::kCanvasHeight * scale))};
}

eng::sdl::WindowOptions WindowOptionsFor(const scene::DesktopSettings& settings, const PlayOptions& options) {
  eng::sdl::WindowOptions window;
  const PixelSize size = options.size.value_or(WindowSizeFor(settings));
  window.width = size.width;
  window.height = size.height;
  window.fitToDisplay = !options.size;  // a size asked for on the command line is taken as it is
  window.fullscreen = options.fullscreen.value_or(settings.fullscreen);
  const std::string renderer = options.renderer.value_or(settings.renderer);
  window.renderer = renderer == "software"      ? eng::sdl::RendererChoice::Software
                    : renderer == "accelerated" ? eng::sdl::RendererChoice::Accelerated
                                                : eng::sdl::RendererChoice::Auto;
  window.rates = FrameRatesFor(settings);
  return window;
}

eng::sdl::FrameRates FrameRatesFor(const scene::DesktopSettings& settings) {
  eng::sdl::FrameRates rates;
  rates.limit = settings.frameRateLimit;
  rates.unfocused = settings.unfocusedFrameRate;
  return rates;
}

DesktopSession::DesktopSession(eng::sdl::SdlWindow& window, eng::sdl::SdlAudio& audio,
                               scene::DesktopSettings stored, std::optional<std::filesystem::path> file,
                               std::ostream& log, std::optional<std::string> language)
    : window_(window), audio_(audio), stored_(stored), shown_(stored), file_(std::move(file)), log_(log) {
  shown_.fullscreen = window_.Fullscreen();
  if (language) shown_.language = *language;
}

// The overlay may outlive the session (the game is torn down after it): it stops calling back.
DesktopSession::~DesktopSession() {
  if (panel_) panel_->onChange = nullptr;
  if (guide_) guide_->onHintsChange = nullptr;
}

void DesktopSession::Attach(eng::Scene& scene) {
  audio_.SetMasterVolume(static_cast<float>(shown_.volume) / 100.0f);
  panel_ = scene.FindObjectOfType<scene::SettingsPanel>();
  if (!panel_) return;
  // Asked unless the system names Korean: an unset, "C" or "POSIX" locale says nothing of the player.
  const bool ask = shown_.language.empty() && eng::SystemLanguage() != "ko";
  panel_->Show(shown_);
  panel_->onChange = [this](const scene::DesktopSettings& next) { Apply(next); };
  if (ask) panel_->AskLanguage();
  guide_ = scene.FindObjectOfType<GuideMove>();
  if (guide_) {
    guide_->HintsOn = shown_.hints;
    guide_->HintsSeen = {shown_.hintsSeen.begin(), shown_.hintsSeen.end()};
    guide_->onHintsChange = [this] {
      KeepHintsSeen(guide_->HintsSeen, shown_.hintsSeen);
      stored_.hintsSeen = shown_.hintsSeen;
      if (panel_) panel_->Show(shown_);
      Store();
    };
  }
}

// By value: `next` is the overlay's own copy, which showing the window's state may change.
void DesktopSession::Apply(scene::DesktopSettings next) {
  next.hintsSeen = shown_.hintsSeen;  // the hints keep these, not the overlay
  if (guide_) guide_->HintsOn = next.hints;
  if (next.volume != shown_.volume) audio_.SetMasterVolume(static_cast<float>(next.volume) / 100.0f);
  if (next.interfaceScale != shown_.interfaceScale) {
    const PixelSize size = WindowSizeFor(next);
    window_.SetWindowedSize(size.width, size.height);
  }
  const bool fullscreenChanged = next.fullscreen != shown_.fullscreen;
  if (fullscreenChanged) window_.SetFullscreen(next.fullscreen);
  window_.SetFrameRates(FrameRatesFor(next));
  // The command line's choice is not stored until the player makes one.
  const bool storedFullscreen = fullscreenChanged ? window_.Fullscreen() : stored_.fullscreen;
  const std::string storedLanguage = next.language != shown_.language ? next.language : stored_.language;
  stored_ = next;
  stored_.fullscreen = storedFullscreen;
  stored_.language = storedLanguage;
  shown_ = next;
  shown_.fullscreen = window_.Fullscreen();
  // A window manager that refused fullscreen: the overlay says what the window is.
  if (panel_ && shown_.fullscreen != next.fullscreen) panel_->Show(shown_);
  Store();
}

void DesktopSession::FollowWindow() {
  if (window_.Fullscreen() != shown_.fullscreen) {  // F11
    shown_.fullscreen = stored_.fullscreen = window_.Fullscreen();
    if (panel_) panel_->Show(shown_);
    Store();
  }
  audio_.SetMuted(shown_.muteWhenUnfocused && !window_.HasFocus());
}

void DesktopSession::Store() {
  if (file_) SaveSettings(*file_, stored_, log_);
}

}  // namespace app::desktop
