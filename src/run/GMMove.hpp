#pragma once
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "core/DataKeys.hpp"
#include "core/Holds.hpp"
#include "meteors/QuestGiant.hpp"
#include "platform/Animator.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Render.hpp"
#include "platform/Ui.hpp"
#include "services/GameServiceIds.hpp"
#include "state/GameState.hpp"
#include "state/Planets.hpp"

class CloudSaving;

// The run controller on the "GM" object: which screen is up, distance, spawn schedule, movement, planets,
// the exit dialog, the warp to Earth, planet quests, leaderboards and sharing, and the local save of the run.
// Bodies: GMMove.cpp (start-up, frame, step, save, buttons), GMMoveScreens.cpp (the screen and its
// changes), GMMoveSpawns.cpp (spawn schedule), GMMoveQuests.cpp (planet quests), GMMoveServices.cpp
// (leaderboards, achievements, sharing).
class GMMove : public eng::BehaviourOf<GMMove>, public core::RunHolds {
 public:
  static constexpr std::string_view kTypeName = "GMMove";
  static constexpr size_t kQuestAreas = state::kQuestAreas;  // Mars, Moon, Jupiter, Saturn, Uranus

  // References set by the scene.
  eng::Ref<CloudSaving> Cloud;
  eng::Ref<eng::GameObject> Space_0, Space_1;
  std::vector<eng::Ref<eng::GameObject>> Boss;     // ≥ 4 templates
  std::vector<eng::Ref<eng::GameObject>> UFOs;     // ≥ 7 templates
  std::vector<eng::Ref<eng::GameObject>> Pirates;  // ≥ 7 templates
  eng::Ref<eng::GameObject> Player;
  // The ship's: its animator, which the movement drives, and its two screens, the menu and the warp
  // window.
  eng::Ref<eng::Animator> ShipAnimator;
  eng::Ref<eng::GameObject> UI_Shop, UI_Warp;
  eng::Ref<eng::GameObject> UI_Exit;
  eng::Ref<eng::GameObject> Earth, Marse, Moons, Jupit, Satur, Uranu;
  eng::Ref<eng::GameObject> MainImage, Cartoon;
  eng::Ref<eng::UiLabel> Txt_LightYear;
  eng::Ref<eng::UiImage> EarthWarp;
  eng::Ref<eng::UiButton> FBSharingButton;
  eng::Ref<eng::Animator> StarAni;
  eng::Ref<eng::UiImage> But_MovUp, But_MovSp, But_MovDw, Img_MovQt;
  std::vector<eng::SpriteId> Img_MovUp, Img_MovDw;  // [0] unlit, [1] lit
  std::vector<eng::SpriteId> Img_MovSp;             // [0] outside the windows, [k] planet area k
  eng::Ref<eng::UiLabel> Txt_QuestTime;             // its object is shown and hidden
  eng::Ref<eng::GameObject> UI_QuestBf, UI_QuestAf;
  eng::Ref<eng::UiLabel> Txt_QuestInf, Txt_QuestEnd, Txt_QuestGet;
  std::vector<eng::Ref<eng::UiButton>> Buttons;  // switched by ButtonOff / ButtonOn

  // Tuning values of the scene (kTuning below).
  float EarthCoolMax = 60;
  float CoolMax = 2;
  float StarMax = 60, BossMax = 30, UFOMax = 40, PirateMax = 50;
  std::vector<float> QuestCoolMax;  // 5 entries, each > 0
  GameServiceIds ServiceIds;        // settings of the build, this scene's own

  float StartBestLightYear = 0;  // the best distance of a new game

  // The game's state: the scene's one (distance, movement, cooldowns, quests, wallet, levels).
  state::GameState& State() const;

  // The screens of the game. The run is live on Live and QuestFight only.
  enum class Screen : uint8_t {
    Title,        // MainImage
    Comic,        // Cartoon, on the first launch
    Live,         // the run, nothing over it
    Menu,         // the ship's UI_Shop with its tabs
    WarpWindow,   // the ship's UI_Warp
    QuestOffer,   // UI_QuestBf
    QuestFight,   // the run, the control buttons locked
    QuestResult,  // UI_QuestAf
    // Dialogs over any of the above; they leave the screen under them as it was.
    ExitDialog,  // UI_Exit, held paused (core/Holds.hpp)
    CloudBusy,   // the cloud's Loading panel while an operation runs (held paused)
    CloudLoad,   // the cloud's UI_CloudLoad, asking before a load
  };
  // The changes of screen, one per action that makes it (the table is in GMMoveScreens.cpp).
  enum class ScreenChange : uint8_t {
    TitlePassed, RunStarted, ComicPassed,
    MenuOpened, MenuClosed,
    WarpOpened, WarpClosed,
    QuestOffered, QuestAccepted, QuestDeclined, QuestDecided, ResultClosed,
    ExitAsked, ExitRefused,
  };
  // Applies a change: the screen it leads to, its panels, the control buttons and whether the run is
  // live; the exit dialog's hold. Every change of screen goes through here.
  void Change(ScreenChange change);
  // What is up on top of everything.
  Screen ScreenUp() const;

  // The holds (core/Holds.hpp): the time scale and GameStart follow from them and the screen.
  void PushHold(core::Hold hold) override;
  void PopHold(core::Hold hold) override;
  void Leave() override;
  bool Held(core::Hold hold) const;
  // The run is live: its screen is, or the catch-up holds it so (the state's liveness, written here).
  bool GameStart() const { return State().liveness.Live(); }

  // Run-time state (initial values from the scene: kTuning below).
  float CoolCur = 0, BossCur = 0, UFOCur = 0, PirateCur = 0;
  float StarStr = 0;
  float SaveTime = 0;

  // The scene's values: [run] and [build] of data/scene.toml. The state's QuestCoolCur takes its length
  // from QuestCoolMax.
  static constexpr core::Key<GMMove> kTuning[] = {
      {"CoolMax", &GMMove::CoolMax, core::Check::NonNegative},
      {"EarthCoolMax", &GMMove::EarthCoolMax, core::Check::Positive},
      {"StarMax", &GMMove::StarMax, core::Check::NonNegative},
      {"BossMax", &GMMove::BossMax, core::Check::NonNegative},
      {"UFOMax", &GMMove::UFOMax, core::Check::NonNegative},
      {"PirateMax", &GMMove::PirateMax, core::Check::NonNegative},
      {"QuestCoolMax", &GMMove::QuestCoolMax, core::Check::Positive, kQuestAreas},
      {"CoolCur", &GMMove::CoolCur},
      {"BossCur", &GMMove::BossCur},
      {"UFOCur", &GMMove::UFOCur},
      {"PirateCur", &GMMove::PirateCur},
      {"StarStr", &GMMove::StarStr},
      {"SaveTime", &GMMove::SaveTime},
      {"BestLightYear", &GMMove::StartBestLightYear, core::Check::NonNegative},
  };

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnFixedStep() override;
  bool Invoke(std::string_view method) override;

  void Load();
  void Save();
  void MoveUp();
  void MoveDown();
  void MoveStop();
  void ButtonOff();
  void ButtonOn();
  void MainStart();
  void CartoonStart();
  void ExitYes();
  void ExitNo();
  void WarpEarth();

  // Planet quests.
  void GoMarse();
  void DoMarse();
  void QuestNo();
  void ClearMarse();
  void ClearMoons();
  void ClearJupit();
  void ClearSatur();
  void ClearUranu();
  void FailMarse();
  void QuestEnd();
  void ShowRewardedAd();

  // Leaderboards, achievements and sharing.
  void ShowLeaderBoard();
  void ShowAchievements();
  void FaceBookSharing();

 private:
  // The spawn timers of a live step: ordinary meteors, boss, UFO, pirate, star-shower check and shower.
  void SpawnStep();
  void SpawnMeteors();  // the requests of one ordinary-meteor spawn, by distance band
  void QuestOffer();
  // Ends a fight as lost when its giant meteor is gone from play without a result.
  void WatchQuestBoss();
  void QuestResult(int area, bool success);
  // A giant meteor's end: the success of the current area (none outside the areas), or FailMarse.
  void GiantEnded(GiantEnd end);
  // The giant meteor of the fight in progress; the fight ends as lost when it leaves play undefeated.
  eng::Ref<eng::GameObject> questBoss_;
  bool questFight_ = false;
  // The pause and liveness the screen and the holds make, written to the scene's time scale and the
  // state's liveness.
  void FollowHolds();
  Screen screen_ = Screen::Title;
  std::vector<core::Hold> holds_;
  // The distance the planets were last placed for: they stand still while the ship does.
  float planetsAt_ = std::numeric_limits<float>::quiet_NaN();
};
