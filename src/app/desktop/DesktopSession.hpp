#pragma once
#include <filesystem>
#include <iosfwd>
#include <optional>

#include "app/CommandLine.hpp"
#include "platform/Ref.hpp"
#include "platform/Scene.hpp"
#include "platform/sdl/SdlAudio.hpp"
#include "platform/sdl/SdlWindow.hpp"
#include "scene/SettingsPanel.hpp"

class GuideMove;

namespace app::desktop {

// The window's size in points for settings: 540 × 960 times the interface scale.
PixelSize WindowSizeFor(const scene::DesktopSettings& settings);

// How the window opens: the settings, with the command line's --fullscreen / --windowed, --size and
// --renderer over them (for this session only).
eng::sdl::WindowOptions WindowOptionsFor(const scene::DesktopSettings& settings, const PlayOptions& options);

// How often the window draws, for settings.
eng::sdl::FrameRates FrameRatesFor(const scene::DesktopSettings& settings);

// Ties the desktop settings to the running window: the settings overlay shows them and every change
// made there is applied (sound volume, fullscreen, window size; fewer flashes is the overlay's own) and
// stored (the frame rate limit too); F11 is followed and stored too; while the window is not focused the sound is muted when the
// settings ask. A fullscreen or windowed choice from the command line holds for this session and is
// stored only when the player changes it.
class DesktopSession {
 public:
  // `language`: the command line's, for this session (stored only when the player picks one).
  DesktopSession(eng::sdl::SdlWindow& window, eng::sdl::SdlAudio& audio, scene::DesktopSettings stored,
                 std::optional<std::filesystem::path> file, std::ostream& log,
                 std::optional<std::string> language = std::nullopt);
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  // Hands the settings to the scene's overlay (which shows the game in their language) and applies the
  // sound volume. A first start on a system not set to Korean asks which language to use.
  void Attach(eng::Scene& scene);
  // Every frame, once the window's events are in: follows F11 and the focus.
  void FollowWindow();

 private:
  void Apply(scene::DesktopSettings next);
  void Store();

  eng::sdl::SdlWindow& window_;
  eng::sdl::SdlAudio& audio_;
  scene::DesktopSettings stored_, shown_;
  std::optional<std::filesystem::path> file_;
  std::ostream& log_;
  eng::Ref<scene::SettingsPanel> panel_;
  eng::Ref<GuideMove> guide_;  // the hints, whose switch and memory the settings keep
};

}  // namespace app::desktop
