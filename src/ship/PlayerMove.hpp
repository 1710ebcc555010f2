#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/DataKeys.hpp"
#include "platform/Animator.hpp"
#include "platform/Audio.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Ui.hpp"

class GMMove;

// The ship on the "Player" object: economy, aim and fire, add-ons, shop, super upgrades, skills, warp,
// and the local save of the ship. Bodies by concern: PlayerMove.cpp (start-up, step, aim, basic shot,
// save/load, shop open/close), PlayerMoveAddons.cpp (AddonSet), PlayerMoveShop.cpp (AddonShopSet and
// purchases), PlayerMoveSuper.cpp (SuperSet and purchases), PlayerMoveSkills.cpp (skills, warp, GoCafe).
class PlayerMove : public eng::BehaviourOf<PlayerMove> {
 public:
  static constexpr std::string_view kTypeName = "PlayerMove";
  static constexpr int kAddons = 16;  // A … P
  static constexpr int kSupers = 5;   // A … E

  // References set by the scene.
  eng::Ref<GMMove> GM;
  eng::Ref<eng::GameObject> Ship, ShootArea;
  eng::Ref<eng::GameObject> UI_Shop, UI_BurnTime;
  eng::Ref<eng::UiLabel> Txt_BurnTime, Txt_Money, Txt_InMoney, Txt_KillStone;
  eng::Ref<eng::AudioSource> BasicSound;
  // Add-on objects and muzzles.
  eng::Ref<eng::GameObject> AddonA, AddShotA, AddShotB;
  eng::Ref<eng::GameObject> AddonB, GPSShotA, GPSShotB;
  eng::Ref<eng::GameObject> AddonC, BomShotA, BomShotB;
  eng::Ref<eng::GameObject> AddonD, Laser;
  eng::Ref<eng::GameObject> AddonE, BackShotA;
  eng::Ref<eng::GameObject> AddonF, MoblieShotA;
  eng::Ref<eng::GameObject> AddonG, BulletG;  // BulletG: the shock-wave template
  eng::Ref<eng::GameObject> AddonH, Magnet;
  eng::Ref<eng::GameObject> AddonI, SideShotA, SideShotB;
  eng::Ref<eng::GameObject> AddonJ, AddonK, AddonN, AddonO, AddonP;
  // Shop labels: the basic weapon's, then one per add-on letter, index 0 = A … 15 = P
  // (the scene's objects are named Txt_LevelA … Txt_LevelP, Txt_LevelCostA …, Txt_AboutA …).
  eng::Ref<eng::UiLabel> Txt_Level, Txt_LevelCost, Txt_About;
  std::array<eng::Ref<eng::UiLabel>, kAddons> Txt_LevelAddon, Txt_LevelCostAddon, Txt_AboutAddon;
  // Super-upgrade labels, index 0 = A … 4 = E.
  std::vector<eng::Ref<eng::UiLabel>> Super_Levels, Super_Moneys, Super_Abouts;
  // Skills and warp.
  eng::Ref<eng::Animator> BigBang_Ani;
  eng::Ref<eng::UiImage> BigBang_Img;
  eng::Ref<eng::AudioSource> BigBang_Sound;
  eng::Ref<eng::Animator> Barrier_Ani;
  eng::Ref<eng::GameObject> Barrier_Obj;
  eng::Ref<eng::UiImage> Barrier_Img;
  eng::Ref<eng::AudioSource> Barrier_Sound;
  eng::Ref<eng::GameObject> UI_Warp, Skill_Warp, Txt_Warn;
  eng::Ref<eng::UiTextField> Txt_Warp;
  std::string CafeAddress;  // the community page (a setting of the build)

  // Persistent state.
  double Money = 0;
  int32_t PowerStone = 0, Stone = 0, KillStones = 0, BasicLevel = 0;
  std::vector<int32_t> AddonLev = std::vector<int32_t>(kAddons, 0);
  std::vector<int32_t> SuperLevels = std::vector<int32_t>(kSupers, 0);
  float BurnTime = 0;
  float BigBang_CoolCur = 0, Barrier_CoolCur = 0;

  // Derived values (AddonShopSet, SuperSet).
  double Power = 1;
  float CoolMax = 0.5f;
  float PowerA = 0, PowerB = 0, PowerC = 0, PowerD = 0, PowerE = 0, PowerF = 0, PowerG = 0, PowerH = 0;
  float PowerI = 0, PowerJ = 0, PowerK = 0, PowerL = 0, PowerM = 0, PowerN = 0, PowerO = 0, PowerP = 0;
  float CoolMaxA = 0.5f, CoolMaxB = 0.5f, CoolMaxC = 0.5f, CoolMaxE = 0.5f, CoolMaxF = 0.5f, CoolMaxG = 3.5f;
  float CoolMaxI = 0.5f, CoolMaxJ = 0.5f, CoolMaxK = 2, CoolMaxN = 0.5f, CoolMaxO = 300, CoolMaxP = 300;
  float RangeH = 6.5f, PersentL = 0, PersentM = 0;
  float SuperPowerA = 0, SuperPowerB = 0, SuperPowerC = 0, SuperPowerD = 0, SuperPowerE = 0;

  // Run-time state.
  float LookAngle = 360;
  float CoolCur = 0;
  float CoolCurA = 0, CoolCurB = 0, CoolCurC = 0, CoolCurE = 0, CoolCurF = 0, CoolCurG = 0, CoolCurI = 0;
  float AngleF = 0;
  float SaveTime = 0;
  float BigBang_CoolMax = 300, BigBang_Power = 1, Barrier_CoolMax = 300;
  float Barrier_Power = 0;

  // The scene's values ([ship]): start values of the save timer and the fire timers, and the skills'
  // values until their boosters O and P are bought. CoolMax is the shop refresh's (AddonShopSet).
  static constexpr core::Key<PlayerMove> kTuning[] = {
      {"SaveTime", &PlayerMove::SaveTime},
      {"BigBang_CoolMax", &PlayerMove::BigBang_CoolMax, core::Check::Positive},
      {"BigBang_Power", &PlayerMove::BigBang_Power, core::Check::NonNegative},
      {"Barrier_CoolMax", &PlayerMove::Barrier_CoolMax, core::Check::Positive},
      {"Barrier_Power", &PlayerMove::Barrier_Power, core::Check::NonNegative},
      {"CoolCur", &PlayerMove::CoolCur},
      {"CoolCurA", &PlayerMove::CoolCurA},
      {"CoolCurB", &PlayerMove::CoolCurB},
      {"CoolCurC", &PlayerMove::CoolCurC},
      {"CoolCurE", &PlayerMove::CoolCurE},
      {"CoolCurF", &PlayerMove::CoolCurF},
      {"CoolCurG", &PlayerMove::CoolCurG},
      {"CoolCurI", &PlayerMove::CoolCurI},
      {"AngleF", &PlayerMove::AngleF},
  };

  void OnStart() override;
  void OnFixedStep() override;
  bool Invoke(std::string_view method) override;

  void Load();
  void Save();
  void ShopOpen();
  void ShopClose();

  void AddonSet();

  void AddonShopSet();
  void BasicUp();
  void BasicUp100();
  void AddAUp() { BuyAddon(0, 1); }
  void AddBUp() { BuyAddon(1, 1); }
  void AddCUp() { BuyAddon(2, 1); }
  void AddDUp() { BuyAddon(3, 1); }
  void AddEUp() { BuyAddon(4, 1); }
  void AddFUp() { BuyAddon(5, 1); }
  void AddGUp() { BuyAddon(6, 1); }
  void AddHUp() { BuyAddon(7, 1); }
  void AddIUp() { BuyAddon(8, 1); }
  void AddJUp() { BuyAddon(9, 1); }
  void AddKUp() { BuyAddon(10, 1); }
  void AddLUp() { BuyAddon(11, 1); }
  void AddMUp() { BuyAddon(12, 1); }
  void AddNUp() { BuyAddon(13, 1); }
  void AddOUp() { BuyAddon(14, 1); }
  void AddPUp() { BuyAddon(15, 1); }
  void AddAUp100() { BuyAddon(0, 100); }
  void AddBUp100() { BuyAddon(1, 100); }
  void AddCUp100() { BuyAddon(2, 100); }
  void AddDUp100() { BuyAddon(3, 100); }
  void AddEUp100() { BuyAddon(4, 100); }
  void AddFUp100() { BuyAddon(5, 100); }
  void AddGUp100() { BuyAddon(6, 100); }
  void AddHUp100() { BuyAddon(7, 100); }
  void AddIUp100() { BuyAddon(8, 100); }
  void AddJUp100() { BuyAddon(9, 100); }
  void AddKUp100() { BuyAddon(10, 100); }
  void AddLUp100() { BuyAddon(11, 100); }
  void AddMUp100() { BuyAddon(12, 100); }
  void AddNUp100() { BuyAddon(13, 100); }
  void AddOUp100() { BuyAddon(14, 100); }
  void AddPUp100() { BuyAddon(15, 100); }

  void SuperSet();
  void SupAUp() { BuySuper(0); }
  void SupBUp() { BuySuper(1); }
  void SupCUp() { BuySuper(2); }
  void SupDUp() { BuySuper(3); }
  void SupEUp() { BuySuper(4); }

  void BigBangSet();
  void BarrierSet();
  void BigBangAct();
  void BarrierAct();
  void OpenWarp();
  void CloseWarp();
  void WarnWarp();
  void WarpAct();
  void GoCafe();

 private:
  void SetTargetArea();
  void BasicShot();
  // Up to `attempts` single purchases of an add-on row in a row, then one refresh.
  void BuyAddon(int index, int attempts);
  void BuySuper(int index);
};
