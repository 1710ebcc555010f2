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
#include "ship/AddonLetter.hpp"
#include "state/GameState.hpp"

class GMMove;

// One add-on's state on the ship, in PlayerMove.Addons by its letter's index: its object, the stats the
// shop refresh derives from its level, its fire timer and its row's labels in the shop.
struct AddonSlot {
  eng::Ref<eng::GameObject> Object;  // "Addon" + letter, shown while owned; L and M have none
  float Power = 0;     // Power + letter: damage factor (H: slowing share, L: freeze seconds, M: extra hit)
  float CoolMax = 0.5f;  // CoolMax + letter: seconds between volleys (O, P: the skills' cooldowns)
  float CoolCur = 0;     // CoolCur + letter: seconds to the next volley, for the add-ons that time their own
  // Txt_Level + letter, Txt_LevelCost + letter, Txt_About + letter.
  eng::Ref<eng::UiLabel> Txt_Level, Txt_LevelCost, Txt_About;
  eng::Ref<eng::UiButton> But_Up, But_Up100;  // its row's buttons, dimmed while a press would buy nothing
};

// The ship on the "Player" object: economy, aim and fire, add-ons, shop, super upgrades, skills, warp,
// and the local save of the ship. Bodies by concern: PlayerMove.cpp (start-up, step, aim, basic shot,
// save/load, shop open/close), PlayerMoveAddons.cpp (AddonSet), PlayerMoveShop.cpp (AddonShopSet and
// purchases), PlayerMoveSuper.cpp (SuperSet and purchases), PlayerMoveSkills.cpp (skills, warp, GoCafe).
class PlayerMove : public eng::BehaviourOf<PlayerMove> {
 public:
  static constexpr std::string_view kTypeName = "PlayerMove";
  static constexpr int kAddons = ship::kAddonCount;  // A … P
  static constexpr int kSupers = ship::kSuperCount;  // A … E

  // References set by the scene.
  eng::Ref<GMMove> GM;
  eng::Ref<eng::GameObject> Ship, ShootArea;
  eng::Ref<eng::GameObject> UI_Shop, UI_BurnTime;
  eng::Ref<eng::UiLabel> Txt_BurnTime, Txt_Money, Txt_InMoney, Txt_KillStone;
  eng::Ref<eng::AudioSource> BasicSound;
  // The add-ons' muzzles and the objects their weapons need (the add-ons' own objects are in Addons).
  eng::Ref<eng::GameObject> AddShotA, AddShotB;
  eng::Ref<eng::GameObject> GPSShotA, GPSShotB;
  eng::Ref<eng::GameObject> BomShotA, BomShotB;
  eng::Ref<eng::GameObject> Laser;
  eng::Ref<eng::GameObject> BackShotA;
  eng::Ref<eng::GameObject> MoblieShotA;
  eng::Ref<eng::GameObject> BulletG;  // the shock-wave template
  eng::Ref<eng::GameObject> Magnet;
  eng::Ref<eng::GameObject> SideShotA, SideShotB;
  // The basic weapon's shop labels (the add-ons' are in their slots).
  eng::Ref<eng::UiLabel> Txt_Level, Txt_LevelCost, Txt_About;
  // Super-upgrade labels, index 0 = A … 4 = E.
  std::vector<eng::Ref<eng::UiLabel>> Super_Levels, Super_Moneys, Super_Abouts;
  std::vector<eng::Ref<eng::UiButton>> Super_Buttons;     // dimmed while a press would buy nothing
  eng::Ref<eng::UiButton> But_BasicUp, But_BasicUp100;  // likewise
  // Skills and warp.
  eng::Ref<eng::Animator> BigBang_Ani;
  eng::Ref<eng::UiImage> BigBang_Img;
  eng::Ref<eng::AudioSource> BigBang_Sound;
  eng::Ref<eng::Animator> Barrier_Ani;
  eng::Ref<eng::GameObject> Barrier_Obj;
  eng::Ref<eng::UiImage> Barrier_Img;
  eng::Ref<eng::AudioSource> Barrier_Sound;
  eng::Ref<eng::UiLabel> BigBang_Left, Barrier_Left;  // the seconds a recharging skill still needs
  eng::Ref<eng::GameObject> UI_Warp, Skill_Warp, Txt_Warn;
  eng::Ref<eng::UiTextField> Txt_Warp;
  std::string CafeAddress;  // the community page (a setting of the build)

  // The game's state: the scene's one (the wallet, the levels, the skills' cooldowns).
  state::GameState& State() const;

  // Derived values (AddonShopSet, SuperSet).
  double Power = 1;
  float CoolMax = 0.5f;
  // Each add-on's state, index 0 = A … 15 = P (ship/AddonLetter.hpp).
  std::array<AddonSlot, kAddons> Addons = StartingAddons();
  float RangeH = 6.5f, PersentL = 0, PersentM = 0;
  float SuperPowerA = 0, SuperPowerB = 0, SuperPowerC = 0, SuperPowerD = 0, SuperPowerE = 0;

  // Run-time state.
  float LookAngle = 360;
  float CoolCur = 0;
  float AngleF = 0;
  float SaveTime = 0;
  float BigBang_CoolMax = 300, BigBang_Power = 1, Barrier_CoolMax = 300;
  float Barrier_Start = 0;  // the barrier's seconds when the scene starts (the state's BarrierLeft)

  // An add-on's fire timer, as the scene data's keys CoolCurA … reach it.
  template <int Index>
  static float& FireTimer(PlayerMove& ship) {
    return ship.Addons[Index].CoolCur;
  }

  // The scene's values ([ship]): start values of the save timer and the fire timers, and the skills'
  // values until their boosters O and P are bought. CoolMax is the shop refresh's (AddonShopSet).
  static constexpr core::Key<PlayerMove> kTuning[] = {
      {"SaveTime", &PlayerMove::SaveTime},
      {"BigBang_CoolMax", &PlayerMove::BigBang_CoolMax, core::Check::Positive},
      {"BigBang_Power", &PlayerMove::BigBang_Power, core::Check::NonNegative},
      {"Barrier_CoolMax", &PlayerMove::Barrier_CoolMax, core::Check::Positive},
      {"Barrier_Power", &PlayerMove::Barrier_Start, core::Check::NonNegative},
      {"CoolCur", &PlayerMove::CoolCur},
      {"CoolCurA", &PlayerMove::FireTimer<ship::addon::A.index>},
      {"CoolCurB", &PlayerMove::FireTimer<ship::addon::B.index>},
      {"CoolCurC", &PlayerMove::FireTimer<ship::addon::C.index>},
      {"CoolCurE", &PlayerMove::FireTimer<ship::addon::E.index>},
      {"CoolCurF", &PlayerMove::FireTimer<ship::addon::F.index>},
      {"CoolCurG", &PlayerMove::FireTimer<ship::addon::G.index>},
      {"CoolCurI", &PlayerMove::FireTimer<ship::addon::I.index>},
      {"AngleF", &PlayerMove::AngleF},
  };

  void OnStart() override;
  void OnFixedStep() override;
  bool Invoke(std::string_view method) override;

  AddonSlot& Addon(ship::AddonLetter letter) { return Addons[static_cast<size_t>(letter.index)]; }
  const AddonSlot& Addon(ship::AddonLetter letter) const { return Addons[static_cast<size_t>(letter.index)]; }

  void Load();
  void Save();
  void ShopOpen();
  void ShopClose();

  void AddonSet();

  void AddonShopSet();
  void BasicUp();
  void BasicUp100();
  // The shop's rows by letter, bound as "Add" + letter + "Up" (one level) and "…Up100" (up to a
  // hundred levels, then one refresh), and the super rows as "Sup" + letter + "Up".
  void BuyAddon(ship::AddonLetter letter, int attempts);
  void BuySuper(ship::SuperLetter letter);
  // Dims the shop's buttons whose press would buy nothing now, by the rule the purchase itself applies.
  void ShowPurchasable();
  // Whether a press of some shop button would buy now (the buttons ShowPurchasable dims, by the same
  // rule), without touching them.
  bool CanBuySomething() const;
  bool CanBuySuper(ship::SuperLetter letter) const;

  void SuperSet();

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

  // The add-ons' starting state: the cooldowns the shop refresh replaces once it runs.
  static std::array<AddonSlot, kAddons> StartingAddons();
};
