// The game in a browser page. The page (web/orbalune.js) takes the tab lock, fetches the scene data
// and the font into /data, loads the saves from IndexedDB into /save and then calls main(), which builds
// the game and returns. From then on the page drives it: orbalune_frame() once per display frame while
// the tab is seen, orbalune_catch_up() on each of the rare wakes of a hidden tab, orbalune_save() when
// the page is hidden or closed; after each, the page writes /save back to IndexedDB.
#include <emscripten.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/Game.hpp"
#include "app/Script.hpp"
#include "app/ScriptPlayer.hpp"
#include "app/Summary.hpp"
#include "app/desktop/Settings.hpp"
#include "platform/Os.hpp"
#include "platform/ServicesMode.hpp"
#include "platform/sdl/DrawResources.hpp"
#include "platform/sdl/SdlAudio.hpp"
#include "platform/sdl/SdlWindow.hpp"
#include "platform/web/WebSettings.hpp"
#include "scene/SceneData.hpp"
#include "services/SaveTools.hpp"

namespace {

constexpr const char* kSceneFile = "/data/scene.toml";
constexpr const char* kFontFile = "/data/font.ttf";
constexpr const char* kSaveDir = "/save";
constexpr const char* kSettingsFile = "/save/settings.toml";
// A seen frame that stalls (a debugger, a busy machine) plays at most this much.
constexpr double kLongestFrame = 0.25;
// A hidden tab plays its catch-up in frames of whole fixed steps, as many as one frame runs.
constexpr double kCatchUpFrame = eng::Scene::kFixedStep * eng::Scene::kMaxFixedStepsPerFrame;
// At most this much per wake: a machine that slept does not turn into hours of play.
constexpr double kLongestCatchUp = 300;

EM_JS(void, PageFail, (const char* reason), { Module.orbaluneFail(UTF8ToString(reason)); });
EM_JS(void, PageOpenUrl, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
EM_JS(void, PageKeepAwake, (), { Module.orbaluneKeepAwake(); });
EM_JS(void, PageSettingsShown, (int shown), { Module.orbaluneSettingsShown(!!shown); });

// Addresses open in a new tab of the browser.
class WebOs : public eng::Os {
 public:
  void KeepScreenAwake() override { PageKeepAwake(); }
  void OpenUrl(const std::string& url) override {
    if (!eng::IsWebAddress(url)) {
      std::cerr << "orbalune: not a web address: " << url << "\n";
      return;
    }
    PageOpenUrl(url.c_str());
  }
};

struct WebGame {
  scene::SceneData data;
  std::unique_ptr<eng::sdl::DrawResources> resources;
  std::unique_ptr<eng::sdl::SdlWindow> window;
  WebOs os;
  eng::sdl::SdlAudio audio;
  std::unique_ptr<app::Game> game;
  std::unique_ptr<web::WebSettings> settings;
  app::RunFacts facts;
  double device = 0;
  bool settingsShown = false;
  std::string text;  // the last answer handed to the page
};

WebGame* g = nullptr;

// One device frame: the window's events, the frame, the picture when `draw`.
void Frame(double elapsed, bool draw) {
  eng::Scene& scene = g->game->scene();
  g->window->PumpEvents(scene);
  g->settings->BeforeFrame(scene, elapsed);
  scene.Frame(elapsed);
  if (draw) g->window->Present(scene);
  g->device += elapsed;
  ++g->facts.frames;
  const bool shown = g->settings->PanelShown();
  if (shown != g->settingsShown) PageSettingsShown(g->settingsShown = shown);
}

int Start() {
  auto game = std::make_unique<WebGame>();
  try {
    game->data = scene::LoadSceneData(kSceneFile);
  } catch (const std::exception& e) {
    PageFail(e.what());
    return 1;
  }
  std::string why;
  game->resources = eng::sdl::DrawResources::Create(kFontFile, why);
  if (!game->resources) {
    PageFail(why.c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(kSaveDir, ec);
  const scene::DesktopSettings stored = app::desktop::LoadSettings(kSettingsFile, std::cerr);
  eng::sdl::WindowOptions options;
  game->window = eng::sdl::SdlWindow::Open(options, *game->resources, why);
  if (!game->window) {
    PageFail(("the canvas cannot be drawn on: " + why).c_str());
    return 1;
  }
  try {
    game->game = std::make_unique<app::Game>(
        game->data, app::GameConfig{kSaveDir, static_cast<uint64_t>(emscripten_random() * 4294967295.0) + 1,
                                    eng::ServicesMode{}, &game->os, &game->audio});
  } catch (const std::exception& e) {
    PageFail(e.what());
    return 1;
  }
  game->settings = std::make_unique<web::WebSettings>(game->audio, stored, kSettingsFile, std::cerr);
  game->settings->Attach(game->game->scene());
  g = game.release();
  Frame(1.0 / 60, true);  // the start-up frame: the page is ready once it is drawn
  return 0;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void orbalune_frame(double elapsed) {
  if (g) Frame(std::clamp(elapsed, 0.0, kLongestFrame), true);
}

// Plays `seconds` (at most kLongestCatchUp) in whole fixed steps with nothing drawn; the rest below
// one step is returned for the next wake. Returns the seconds played.
EMSCRIPTEN_KEEPALIVE double orbalune_catch_up(double seconds) {
  if (!g) return 0;
  double left = std::clamp(seconds, 0.0, kLongestCatchUp);
  double played = 0;
  while (left >= eng::Scene::kFixedStep) {
    const double frame = std::min(kCatchUpFrame, std::floor(left / eng::Scene::kFixedStep) * eng::Scene::kFixedStep);
    Frame(frame, false);
    left -= frame;
    played += frame;
  }
  return played;
}

EMSCRIPTEN_KEEPALIVE void orbalune_save() {
  if (g) g->game->SaveAndFlush();
}

EMSCRIPTEN_KEEPALIVE const char* orbalune_summary() {
  if (!g) return "null";
  g->facts.simulatedSeconds = g->device;
  g->text = app::SummaryJson(g->game->scene(), g->facts);
  return g->text.c_str();
}

// One play-script line without its time ("press GMMove.MainStart"); "" when done, else what is wrong.
EMSCRIPTEN_KEEPALIVE const char* orbalune_run(const char* line) {
  if (!g) return "the game has not started";
  try {
    app::ScriptPlayer player(app::ParseScript("0 " + std::string(line), "run"), "run");
    std::vector<std::string> problems = player.Check(g->game->scene());
    if (!problems.empty()) {
      g->text = problems.front();
      return g->text.c_str();
    }
    std::ostringstream log;
    player.RunDue(0, g->game->scene(), log);
    g->text = log.str();
  } catch (const std::exception& e) {
    g->text = e.what();
    if (g->text.empty()) g->text = "refused";
  }
  return g->text.c_str();
}

// The saved game's bytes to `file` (export) or from it (import, with the strict reader: a refused file
// changes nothing). "" when done, else the reason.
EMSCRIPTEN_KEEPALIVE const char* orbalune_save_file(const char* verb, const char* file) {
  if (!g) return "the game has not started";
  g->game->SaveAndFlush();
  std::ostringstream out, err;
  const int code = RunSaveCommand({verb, file}, kSaveDir, out, err);
  g->text = code == 0 ? "" : (err.str().empty() ? "refused" : err.str());
  return g->text.c_str();
}

}  // extern "C"

int main() {
  return Start();
}
