// The game in a browser page. The page (web/orbalune.js) takes the tab lock, fetches the scene data
// and the font into /data, loads the saves from IndexedDB into /save and then calls main(), which builds
// the game and returns. From then on the page drives the session: orbalune_frame() once per display frame while
// the tab is seen, orbalune_catch_up() on each of the rare wakes of a hidden tab, orbalune_save() when
// the page is hidden or closed; after each, the page writes /save back to IndexedDB.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Script.hpp"
#include "app/ScriptPlayer.hpp"
#include "app/Session.hpp"
#include "app/SessionSetup.hpp"
#include "app/Summary.hpp"
#include "platform/ServicesAccount.hpp"
#include "app/web/WebDevice.hpp"
#include "scene/SceneData.hpp"
#include "services/SaveTools.hpp"

namespace {

constexpr const char* kSceneFile = "/data/scene.toml";
constexpr const char* kFontFile = "/data/font.ttf";
constexpr const char* kSaveDir = "/save";
constexpr const char* kSettingsFile = "/save/settings.toml";
// A hidden tab plays its catch-up in frames of whole fixed steps, as many as one frame runs.
constexpr double kCatchUpFrame = eng::Scene::kFixedStep * eng::Scene::kMaxFixedStepsPerFrame;
// At most this much per wake: a machine that slept does not turn into hours of play.
constexpr double kLongestCatchUp = 300;

EM_JS(void, PageFail, (const char* reason), { Module.orbaluneFail(UTF8ToString(reason)); });
EM_JS(void, PageEnded, (), { Module.orbaluneEnded(); });
EM_JS(void, PageSettingsShown, (int shown), { Module.orbaluneSettingsShown(!!shown); });

struct WebGame {
  scene::SceneData data;
  app::web::WebDevice* device = nullptr;  // owned by the session
  std::unique_ptr<app::Session> session;
  bool ended = false;
  bool settingsShown = false;
  std::string text;  // the last answer handed to the page
};

WebGame* g = nullptr;

// One device frame of `seconds`, drawn or not. After the game's own end (its exit dialog) the session
// finishes and the page is told.
void Frame(double seconds, bool draw) {
  if (g->ended) return;
  g->device->Next(seconds, draw);
  if (!g->session->Step()) {
    g->ended = true;
    g->session->Finish();
    PageEnded();
    return;
  }
  const bool shown = g->device->settings().PanelShown();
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
  std::error_code ec;
  std::filesystem::create_directories(kSaveDir, ec);
  std::string why;
  std::unique_ptr<app::web::WebDevice> device = app::web::WebDevice::Open(kFontFile, kSettingsFile, std::cerr, why);
  if (!device) {
    PageFail(why.c_str());
    return 1;
  }
  game->device = device.get();
  const app::web::WebSettings& settings = game->device->settings();
  app::SessionChoices choices;
  choices.dataDir = kSaveDir;
  choices.seed = static_cast<uint64_t>(emscripten_random() * 4294967295.0) + 1;
  choices.sceneFile = kSceneFile;
  // The time away since the tab was closed is played at the start, in slices between the page's frames
  // (with the progress panel), as on the desktop; the time a hidden tab misses is played by the page's
  // own wakes (orbalune_catch_up), not a second time here.
  choices.offlineProgress = settings.stored().offlineProgress;
  choices.catchUpBudget = settings.stored().catchUpBudget;
  // The cloud of a services server once the page signed in to it (web/account.js), else this browser's.
  if (settings.stored().cloudOnServer) choices.servicesMode.server = settings.stored().cloudServer;
  const app::SessionConfig config = app::SessionConfigFor(app::Player::Page, choices);
  try {
    game->session = std::make_unique<app::Session>(std::move(device), game->data, config, std::cout, std::cerr);
  } catch (const std::exception& e) {
    PageFail(e.what());
    return 1;
  }
  g = game.release();
  Frame(1.0 / 60, true);  // the start-up frame: the page is ready once it is drawn
  return 0;
}

}  // namespace

extern "C" {

// The longest a drawn frame plays (the page tells a stall from a wake by it).
EMSCRIPTEN_KEEPALIVE double orbalune_longest_frame() {
  return app::kLongestFrame;
}

EMSCRIPTEN_KEEPALIVE void orbalune_frame(double elapsed) {
  if (g) Frame(std::clamp(elapsed, 0.0, app::kLongestFrame), true);
}

// Plays `seconds` (at most kLongestCatchUp) in frames of whole fixed steps with nothing drawn; what
// is left below one step waits for the next wake. Returns the seconds played.
EMSCRIPTEN_KEEPALIVE double orbalune_catch_up(double seconds) {
  if (!g) return 0;
  double left = std::clamp(seconds, 0.0, kLongestCatchUp);
  double played = 0;
  while (left >= eng::Scene::kFixedStep && !g->ended) {
    const double frame =
        std::min(kCatchUpFrame, std::floor(left / eng::Scene::kFixedStep) * eng::Scene::kFixedStep);
    Frame(frame, false);
    left -= frame;
    played += frame;
  }
  return played;
}

EMSCRIPTEN_KEEPALIVE void orbalune_save() {
  if (g && !g->ended) g->session->SaveNow();  // with the time it is accounted for: the tab may be closing
}

EMSCRIPTEN_KEEPALIVE const char* orbalune_summary() {
  if (!g) return "null";
  app::RunFacts facts = g->session->facts();
  if (!g->ended) {
    facts.simulatedSeconds = g->device->Seconds();
    facts.frames = g->session->Frames();
    facts.away = g->session->away();
  }
  g->text = app::SummaryJson(g->session->scene(), facts);
  return g->text.c_str();
}

// One play-script line without its time ("press GMMove.MainStart"), run between frames as a player's
// input: "" when done, else what is wrong with it or what it found nothing to act on.
EMSCRIPTEN_KEEPALIVE const char* orbalune_run(const char* line) {
  if (!g || g->ended) return "the game is not running";
  std::ostringstream log;
  try {
    app::ScriptPlayer player(app::ParseScript("0 " + std::string(line), "run"), "run", log);
    std::vector<std::string> problems = player.Check(g->session->scene());
    if (!problems.empty()) {
      g->text = problems.front();
      return g->text.c_str();
    }
    player.RunDue(0, g->session->scene(), log);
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
  if (!g->ended) g->session->game().SaveAndFlush();
  std::ostringstream out, err;
  const int code = RunSaveCommand({verb, file}, kSaveDir, out, err);
  g->text = code == 0 ? "" : (err.str().empty() ? "refused" : err.str());
  return g->text.c_str();
}

// The page signed in to a services server (web/account.js): the sign-in is kept as the desktop keeps
// it, in the saved folder, and the cloud goes to that server from the next start. "" when done, else
// the reason.
EMSCRIPTEN_KEEPALIVE const char* orbalune_sign_in(const char* server, const char* account, const char* token) {
  if (!g) return "the game has not started";
  const std::optional<std::string> url = eng::NormalizeServerUrl(server);
  if (!url) return "not a server address (http://HOST:PORT or https://HOST[:PORT])";
  try {
    eng::StoreServicesAccount(kSaveDir, {*url, account, token});
  } catch (const std::exception& e) {
    g->text = e.what();
    return g->text.c_str();
  }
  g->device->settings().UseServer(url);
  return "";
}

// Forgets the page's sign-in; the cloud is this browser's again from the next start.
EMSCRIPTEN_KEEPALIVE void orbalune_sign_out() {
  if (!g) return;
  eng::ForgetServicesAccount(kSaveDir);
  g->device->settings().UseServer(std::nullopt);
}

// The sign-in kept for a services server, {"server", "account", "token"}, or null.
EMSCRIPTEN_KEEPALIVE const char* orbalune_account() {
  if (!g) return "null";
  const std::optional<eng::ServicesAccount> kept = eng::LoadServicesAccount(kSaveDir);
  g->text = kept ? nlohmann::json{{"server", kept->server}, {"account", kept->account}, {"token", kept->token}}.dump()
                 : "null";
  return g->text.c_str();
}

}  // extern "C"

int main() {
  return Start();
}
