#pragma once
// A small scene for the cloud-save tests: the run controller, the ship, the cloud save with its two
// panels, local game services signed in, a fixed clock and an in-memory preference store.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>

#include "platform/GameObject.hpp"
#include "platform/Os.hpp"
#include "platform/PrefStore.hpp"
#include "platform/Scene.hpp"
#include "platform/Services.hpp"
#include "run/GMMove.hpp"
#include "services/CloudSaving.hpp"
#include "services/ServicesTestSupport.hpp"
#include "ship/PlayerMove.hpp"

namespace services_test {

// An operating system whose clock stands still at 2026-03-04 05:06:07 local time.
class FixedClockOs : public eng::RecordingOs {
 public:
  // The time is built from local calendar fields, so its local text is the same in every time
  // zone. Months count from 0, so 2 is March, and tm_isdst = -1 leaves daylight saving to mktime.
  FixedClockOs() {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 4;
    local.tm_hour = 5;
    local.tm_min = 6;
    local.tm_sec = 7;
    local.tm_isdst = -1;
    now = std::chrono::system_clock::from_time_t(std::mktime(&local));
  }
  std::chrono::system_clock::time_point Now() const override { return now; }
  std::chrono::system_clock::time_point now;
  // 5 h 6 min 7 s is 18367 seconds, or 18367000 ms.
  static constexpr std::chrono::milliseconds kTimeOfDay{(5 * 3600 + 6 * 60 + 7) * 1000};
};

class CloudFixture : public testing::Test {
 protected:
  CloudFixture() : client_(SignedIn(dir_.path())) {
    services_.prefs = &prefs_;
    services_.gameServices = client_.get();
    services_.os = &os_;
    scene_ = std::make_unique<eng::Scene>(services_);

    gm_ = &scene_->CreateObject("GM", "GM").AddComponent<GMMove>();
    gm_->QuestCoolMax = {100, 200, 300, 400, 500};
    gm_->State().run.QuestCoolCur = {0, 0, 0, 0, 0};
    ship_ = &scene_->CreateObject("Player", "Player").AddComponent<PlayerMove>();
    gm_->Player = &ship_->gameObject();
    ship_->GM = gm_;

    dialog_ = &scene_->CreateObject("UI_CloudLoad");
    dialog_->SetActive(false);
    loading_ = &scene_->CreateObject("Loading");
    loading_->SetActive(false);
    cloud_ = &scene_->CreateObject("Cloud").AddComponent<CloudSaving>();
    cloud_->Holder = gm_;
    cloud_->OnLoaded = [ship = ship_] {
      ship->AddonShopSet();
      ship->SuperSet();
    };
    cloud_->UI_CloudLoad = dialog_;
    cloud_->Loading = loading_;
    gm_->Cloud = cloud_;
  }

  // A state unlike the default one in every member the record carries.
  void SetDistinctState() {
    gm_->State().run.LightYear = 321.5f;
    gm_->State().run.EarthCoolCur = 12.25f;
    gm_->State().run.StarCur = 7.5f;
    gm_->State().run.BestLightYear = 400.75f;
    gm_->State().run.NewPlayer = 1;
    gm_->State().run.FBShare = 1;
    gm_->State().run.QuestCoolCur = {1, 2, 3, 4, 5};
    ship_->State().levels.BurnTime = 33;
    ship_->State().run.BigBang_CoolCur = 44;
    ship_->State().run.Barrier_CoolCur = 55;
    ship_->State().wallet.Money = 987654321.125;
    ship_->State().wallet.PowerStone = 66;
    ship_->State().wallet.Stone = 77;
    ship_->State().levels.BasicLevel = 88;
    ship_->State().wallet.KillStones = 99;
    for (size_t i = 0; i < ship_->State().levels.AddonLev.size(); ++i)
      ship_->State().levels.AddonLev[i] = static_cast<int32_t>(i + 1);
    for (size_t i = 0; i < ship_->State().levels.SuperLevels.size(); ++i)
      ship_->State().levels.SuperLevels[i] = static_cast<int32_t>(10 + i);
  }

  // Other local services for the same data directory, e.g. failing one operation.
  void Reconnect(eng::ServicesMode mode) {
    // Assigning client_ destroys the previous client, so the pointer in services_ must be renewed
    // at once. Saves already stored survive, because the directory stays the same.
    client_ = SignedIn(dir_.path(), mode);
    services_.gameServices = client_.get();
  }

  // The qualified name is needed, since a plain Settle would find this method instead.
  void Settle() { services_test::Settle(*client_, 4); }
  // Puts a save in place without going through CloudSaving or the client.
  void StoreSavedGame(std::vector<uint8_t> bytes) {
    eng::LocalServicesStore(dir_.path())
        .WriteSavedGame("Orbalune", {std::chrono::milliseconds(1), "old", std::move(bytes)});
  }
  std::optional<eng::StoredSavedGame> StoredGame() const {
    return eng::LocalServicesStore(dir_.path()).ReadSavedGame("Orbalune");
  }

  bool Paused() const { return scene_->TimeScale() == 0; }
  bool LoadingShown() const { return loading_->activeSelf(); }

  // The order of these members matters. client_ is built from dir_'s path, and destruction runs in
  // reverse, so the scene goes before the services, clock, preferences and client it was given.
  TempDataDir dir_;
  std::unique_ptr<eng::LocalGameServices> client_;
  eng::PrefStore prefs_;
  FixedClockOs os_;
  eng::Services services_;
  std::unique_ptr<eng::Scene> scene_;
  GMMove* gm_ = nullptr;
  PlayerMove* ship_ = nullptr;
  CloudSaving* cloud_ = nullptr;
  eng::GameObject* dialog_ = nullptr;
  eng::GameObject* loading_ = nullptr;
};

}  // namespace services_test
