#pragma once
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/Ref.hpp"
#include "platform/Scene.hpp"
#include "platform/sdl/SdlAudio.hpp"
#include "scene/SettingsPanel.hpp"

class GuideMove;

namespace app::web {

// The settings overlay in a page: the sound volume, fewer flashes and the frame-rate limit as on the
// desktop, mute while the
// tab is hidden or another window has the focus when asked, fullscreen through the page (the browser
// grants it only to a tap), the interface scale left to the page (the canvas fills the viewport).
// Where the data directory's row stands, the overlay says where the saves live and whether the
// browser agreed to keep them. The first minutes' hints are switched and remembered here as on the
// desktop. Changes are stored in the settings file in the saved folder; the page's own texts are told
// each language the game changes to.
class WebSettings {
 public:
  WebSettings(eng::sdl::SdlAudio& audio, scene::DesktopSettings stored, std::filesystem::path file,
              std::ostream& log);
  ~WebSettings();
  WebSettings(const WebSettings&) = delete;
  WebSettings& operator=(const WebSettings&) = delete;

  void Attach(eng::Scene& scene);
  // Every frame, before it runs: the focus, the page's fullscreen, the storage row.
  void BeforeFrame(eng::Scene& scene, double frameSeconds);
  bool PanelShown() const;
  // The settings as the page started with them.
  const scene::DesktopSettings& stored() const { return stored_; }

  // The page signed in to a services server (or out, with none): the cloud row follows, and the cloud
  // goes there from the next start.
  void UseServer(const std::optional<std::string>& server);

  // What the page learnt of its storage, in the page's own words and language (shown in the overlay as
  // it is; the page says it again when the language changes).
  static void SetStorageText(std::string text);

 private:
  void Apply(scene::DesktopSettings next);
  // The cloud row's note: this browser, or who is signed in where.
  eng::LocalText CloudNote() const;

  eng::sdl::SdlAudio& audio_;
  scene::DesktopSettings stored_;
  std::filesystem::path file_;
  std::ostream& log_;
  eng::Ref<scene::SettingsPanel> panel_;
  eng::Ref<GuideMove> guide_;  // the hints, whose switch and memory these settings keep
  eng::LocalText cloudNote_;
};

}  // namespace app::web
