/*
 * Assembles one running game from the scene data and a configuration, and saves it when asked. The
 * constructor fills one set of services and only then builds the scene on it, so whatever the
 * building reaches is already in place. SaveAndFlush copies the state into the preference store
 * and then pushes that store to the disk.
 */
#include "app/Game.hpp"

#include <cstdio>
#include <stdexcept>

#include "app/DataDirectory.hpp"
#include "app/StoredValues.hpp"
#include "platform/Languages.hpp"
#include "platform/RemoteGameServices.hpp"
#include "platform/ServicesAccount.hpp"
#include "scene/ServiceIds.hpp"
#include "state/StateStore.hpp"

namespace app {

namespace {

eng::LocalGameServicesOptions ServicesOptions(const scene::SceneData& data, const GameConfig& config) {
  GameServiceIds ids = scene::ServiceIdsOf(data.services);
  eng::LocalGameServicesOptions options;
  options.dataDir = config.dataDir;
  options.mode = config.servicesMode;
  options.leaderboards = LeaderboardEntries(ids);
  options.achievements = AchievementEntries(ids);
  options.messages = config.messages;
  return options;
}

// Both kinds of services get the same leaderboard and achievement entries: the remote options take
// over the lists made for the local ones.
std::unique_ptr<eng::GameServices> MakeGameServices(const scene::SceneData& data, const GameConfig& config) {
  eng::LocalGameServicesOptions local = ServicesOptions(data, config);
  if (!config.servicesMode.server) return std::make_unique<eng::LocalGameServices>(std::move(local));
  eng::RemoteGameServicesOptions remote;
  remote.server = *config.servicesMode.server;
  // The sign-in kept by `orbalune account ...` for this very server.
  if (auto account = eng::LoadServicesAccount(config.dataDir, config.messages); account && account->server == remote.server) {
    // Without a kept sign-in, or with one for another server, account and token stay at their
    // defaults.
    remote.account = account->account;
    remote.token = account->token;
  }
  remote.leaderboards = std::move(local.leaderboards);
  remote.achievements = std::move(local.achievements);
  remote.waitForAnswers = config.waitForServices;
  remote.messages = config.messages;
  // Must come before the next line, which moves `remote` and its server address away.
  auto client = eng::OpenHttpClient(remote.server);
  return std::make_unique<eng::RemoteGameServices>(std::move(remote), std::move(client));
}

}  // namespace

Game::Game(const scene::SceneData& data, const GameConfig& config)
    : prefs_(PrefsFile(config.dataDir), eng::PrefStore::Options{CheckStoredValue, false}, config.messages),
      gameServices_(MakeGameServices(data, config)) {
  // services_ holds plain pointers to prefs_ and gameServices_; both are declared before it and so
  // are destroyed after it.
  prefs_.SetMinimumFlushInterval(config.minimumFlushInterval);
  services_.prefs = &prefs_;
  services_.gameServices = gameServices_.get();
  services_.os = config.os;
  services_.audio = config.audio;
  services_.messages = config.messages;
  services_.random.Seed(config.seed);
  services_.camera.halfHeight = data.camera.half_height;
  // Has to precede BuildScene, because labels are built in the language set here.
  eng::UseLanguage(services_.texts, config.language);
  scene_ = std::make_unique<eng::Scene>(services_);
  built_ = scene::BuildScene(*scene_, data);
}

// The scene goes first: its behaviours may still reach the services while they are torn down.
Game::~Game() {
  scene_.reset();
}

bool Game::SaveAndFlush() {
  state::SaveToStore(prefs_, state());
  try {
    prefs_.FlushNow();
    lastSaveFailed_ = false;
  } catch (const std::runtime_error& e) {
    // Reports only the first of several failures in a row; a flush that succeeds clears the flag,
    // so a later failure is reported again.
    if (!lastSaveFailed_) {
      std::fprintf(stderr, "orbalune: the end of the session was not saved: %s; %s keeps the last state that was saved\n",
                   e.what(), prefs_.File().string().c_str());
    }
    lastSaveFailed_ = true;
  }
  return !lastSaveFailed_;
}

}  // namespace app
