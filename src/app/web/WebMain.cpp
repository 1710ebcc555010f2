// The game in a browser page. The page (web/orbalune.js) takes the tab lock, fetches the scene data
// and the font into /data, loads the saves from IndexedDB into /save and then calls main(), which builds
// the game and returns. From then on the page drives the session: orbalune_frame() once per display frame while
// the tab is seen, orbalune_catch_up() on each of the rare wakes of a hidden tab, orbalune_save() when
// the page is hidden or closed; after each, the page writes /save back to IndexedDB.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Backup.hpp"
#include "app/Script.hpp"
#include "app/ScriptPlayer.hpp"
#include "app/Session.hpp"
#include "app/SessionSetup.hpp"
#include "app/Summary.hpp"
#include "platform/ServicesAccount.hpp"
#include "app/web/WebDevice.hpp"
#include "app/web/WebTargets.hpp"
#include "scene/SceneData.hpp"

namespace {

constexpr const char* kSceneFile = "/data/scene.toml";
constexpr const char* kFontFile = "/data/font.ttf";
constexpr const char* kSaveDir = "/save";
constexpr const char* kSettingsFile = "/save/settings.toml";
// A hidden tab plays its catch-up in frames of whole fixed steps, as many as one frame runs.
constexpr double kCatchUpFrame = eng::Scene::kFixedStep * eng::Scene::kMaxFixedStepsPerFrame;
// At most this much per wake is played as it comes; a longer gap is time away.
constexpr double kLongestCatchUp = 300;
// A hidden tab's wake spends at most this much wall time on a catch-up of time away under way.
constexpr int kWakeCatchUpMs = 500;

EM_JS(void, PageFail, (const char* reason), { Module.orbaluneFail(UTF8ToString(reason)); });
EM_JS(void, PageEnded, (), { Module.orbaluneEnded(); });
EM_JS(void, PageSettingsShown, (int shown), { Module.orbaluneSettingsShown(!!shown); });
// The saved folder to IndexedDB now, not at the next second: the player just bought, warped or restored.
EM_JS(void, PagePersist, (), { Module.orbalunePersist(); });

struct WebGame {
  scene::SceneData data;
  app::web::WebDevice* device = nullptr;  // owned by the session
  std::unique_ptr<app::Session> session;
  bool ended = false;
  bool settingsShown = false;
  std::string text;  // the last answer handed to the page
  std::vector<uint8_t> pendingBackup;  // checked, waiting for the player's yes
};

WebGame* g = nullptr;

nlohmann::json FactsJson(const app::BackupFacts& facts) {
  return {{"lightYear", facts.lightYear}, {"bestLightYear", facts.bestLightYear}, {"money", facts.money},
          {"stones", facts.stones}, {"powerStones", facts.powerStones}, {"basicLevel", facts.basicLevel},
          {"addonLevels", facts.addonLevels}, {"superLevels", facts.superLevels}};
}

// What the run holds now, as a backup of it would.
app::BackupFacts RunFacts() {
  const app::BackupCheck now = app::CheckBackup(app::MakeBackup(g->session->scene(), std::chrono::system_clock::now()));
  return now.facts;
}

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
  // What the player did is saved at once (a purchase, a warp, a quest's reward): a reload or a closed
  // tab a moment later keeps it.
  if (g->device->PlayerActed()) {
    g->session->SaveNow();
    PagePersist();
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

// Plays `seconds` in frames of whole fixed steps with nothing drawn; what is left below one step waits
// for the next wake. A gap longer than one wake may play (the browser froze the tab, or held it asleep)
// is time away, as for a closed tab: exact within the budget, the rest estimated, the welcome-back card.
// While that catch-up runs, the wakes drive it. Returns the seconds taken (played or credited).
EMSCRIPTEN_KEEPALIVE double orbalune_catch_up(double seconds) {
  if (!g) return 0;
  if (seconds > kLongestCatchUp && g->session->CreditAway(seconds)) return seconds;
  if (g->session->CatchingUp()) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWakeCatchUpMs);
    while (g->session->CatchingUp() && !g->ended && std::chrono::steady_clock::now() < until)
      Frame(kCatchUpFrame, false);
    return seconds;
  }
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
    g->session->SaveNow();
    PagePersist();
  } catch (const std::exception& e) {
    g->text = e.what();
    if (g->text.empty()) g->text = "refused";
  }
  return g->text.c_str();
}

// A backup of the run now, written to `file`: "" when done, else the reason.
EMSCRIPTEN_KEEPALIVE const char* orbalune_backup(const char* file) {
  if (!g || g->ended) return "the game is not running";
  try {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << app::MakeBackup(g->session->scene(), std::chrono::system_clock::now());
    out.close();
    g->text = out ? "" : "the backup cannot be written";
  } catch (const std::exception& e) {
    g->text = e.what();
  }
  return g->text.c_str();
}

// Reads the backup in `file` and keeps it for orbalune_restore: {"refused": reason or null,
// "clamped": [notes], "backup": what it holds, "now": the same of the run now}.
EMSCRIPTEN_KEEPALIVE const char* orbalune_check_backup(const char* file) {
  if (!g || g->ended) return "null";
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  app::BackupCheck check = app::CheckBackup(bytes);
  nlohmann::json answer{{"refused", nullptr}, {"clamped", check.clamped}};
  if (check.refused) {
    std::cerr << "orbalune: the backup was refused: " << *check.refused << "\n";
    answer["refused"] = *check.refused;
    g->pendingBackup.clear();
  } else {
    answer["backup"] = FactsJson(check.facts);
    answer["now"] = FactsJson(RunFacts());
    g->pendingBackup = std::move(check.record);
  }
  g->text = answer.dump();
  return g->text.c_str();
}

// The run becomes the backup last checked, and is saved: "" when done, else the reason.
EMSCRIPTEN_KEEPALIVE const char* orbalune_restore() {
  if (!g || g->ended) return "the game is not running";
  if (g->pendingBackup.empty() || !app::RestoreBackup(g->session->scene(), g->pendingBackup))
    return "no backup was checked";
  g->pendingBackup.clear();
  g->session->SaveNow();
  PagePersist();
  return "";
}

// What the page's input over the text field holds now: the field takes it by its own rules (a decimal
// field keeps a leading minus, digits and one point; its length limit), and the text it kept is
// returned for the input to show.
EMSCRIPTEN_KEEPALIVE const char* orbalune_field_text(const char* text) {
  eng::UiTextField* field = g && !g->ended ? g->device->Field() : nullptr;
  if (field == nullptr) return "";
  if (field->text != text) {
    const std::string before = field->text;
    field->text.clear();
    if (!field->Type(text) && !before.empty()) {  // nothing kept: the change to empty still runs onChange
      field->text = before;
      field->SetText("");
    }
  }
  g->text = field->text;
  return g->text.c_str();
}

// The buttons a tap reaches now, in CSS pixels (WebTargets.hpp).
EMSCRIPTEN_KEEPALIVE const char* orbalune_buttons() {
  if (!g || g->ended) return "[]";
  g->text = app::web::ReachableButtons(g->session->scene(), g->device->router()).dump();
  return g->text.c_str();
}

// The buttons a fingertip of `side` CSS pixels does not always reach.
EMSCRIPTEN_KEEPALIVE const char* orbalune_small_targets(double side) {
  if (!g || g->ended) return "[]";
  g->text = app::web::SmallTargets(g->session->scene(), g->device->router(), static_cast<float>(side)).dump();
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
