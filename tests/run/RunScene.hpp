#pragma once
// A small scene around the run controller, as the scene builder sets it up: the "GM" object with GMMove
// and the meteor, quest-boss and star pools; the ship; the planets and background tiles; the labels,
// images and buttons that GMMove writes; the exit dialog, the cloud component and the sign-in manager over
// local game services without latency.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "meteors/KingPool.hpp"
#include "meteors/MobMove.hpp"
#include "meteors/MobPooling.hpp"
#include "meteors/StarPooling.hpp"
#include "platform/Animator.hpp"
#include "platform/Audio.hpp"
#include "platform/LocalGameServices.hpp"
#include "platform/Os.hpp"
#include "platform/PrefStore.hpp"
#include "platform/Scene.hpp"
#include "platform/Services.hpp"
#include "platform/Ui.hpp"
#include "run/GMMove.hpp"
#include "services/CloudSaving.hpp"
#include "services/GPGSMng.hpp"
#include "services/ServicesTestSupport.hpp"
#include "ship/PlayerMove.hpp"

namespace runtest {

// Values of the scene that tests compare against.
inline constexpr int kMobCapacity = 64;
inline constexpr int kStarCapacity = 30;
inline constexpr float kQuestCoolMax = 100;
inline constexpr float kNever = 1e9f;  // a timer that does not run out during a test

class RunScene : public ::testing::Test {
 public:
  // `kingCapacity`: copies of the quest-boss pool (0: a quest finds no giant meteor).
  explicit RunScene(int kingCapacity = 1);
  ~RunScene() override;

  // Runs the first fixed step: start-up (load, sign-in), then the step itself with the run not live.
  void Start();
  void Steps(int count);
  // The run live at a distance, every spawn timer far away.
  void LiveAt(float lightYear);

  std::vector<MobMove*> ActiveMobs() const;   // every "Mob" in play
  int ActiveStars() const;                    // every "Star" in play
  bool ButtonsInteractable() const;           // every entry of GMMove.Buttons
  bool ButtonsLocked() const;
  MobMove* QuestBoss() const;                 // the giant meteor handed out last, or null

  eng::PrefStore prefs;
  eng::RecordingAudio audio;
  eng::RecordingOs os;
  services_test::TempDataDir dataDir;
  eng::LocalGameServices gameServices{services_test::Options(dataDir.path())};
  eng::Services services;
  std::unique_ptr<eng::Scene> scene;

  GMMove* gm = nullptr;
  MobPooling* mobPool = nullptr;
  KingPool* kingPool = nullptr;
  StarPooling* starPool = nullptr;
  PlayerMove* ship = nullptr;
  CloudSaving* cloud = nullptr;
  GPGSMng* signIn = nullptr;
  eng::Animator* shipAnimator = nullptr;  // on PlayerMove.Ship, the run controller's ShipAnimator: "Speed", "Fast"
  eng::Animator* warpAnimator = nullptr;  // on the Player object: "Warp"
  eng::GameObject* exitDialog = nullptr;
  eng::UiButton* moveUp = nullptr;
  eng::UiButton* moveDown = nullptr;
  eng::UiButton* moveStop = nullptr;
};

}  // namespace runtest
