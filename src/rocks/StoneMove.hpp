#pragma once
#include <string_view>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Render.hpp"
#include "platform/Ui.hpp"

// The menu's five tabs and the rock-breaking panel.
// Lights the tab button of the shown menu page, dims the others.
void MarkTab(const std::vector<eng::Ref<eng::UiImage>>& tabs, size_t index);

class StoneMove : public eng::BehaviourOf<StoneMove> {
 public:
  static constexpr std::string_view kTypeName = "StoneMove";
  eng::Ref<eng::GameObject> GM;
  eng::Ref<eng::GameObject> Hammer;              // its animator has the state "Hammering"
  std::vector<eng::Ref<eng::GameObject>> Menus;  // 0 upgrades, 1 rocks, 2 booster, 3 help, 4 super
  std::vector<eng::Ref<eng::UiImage>> Tabs;      // the tab buttons' faces, in the same order: the shown one lit
  eng::Ref<eng::GameObject> UI_OneShot;
  eng::Ref<eng::UiLabel> Txt_Get;
  eng::Ref<eng::UiImage> Stone;
  std::vector<eng::SpriteId> Stones;  // 0 rock, 1 iron ore, 2 gold, 3 diamond, 4 power stone
  std::vector<eng::Ref<eng::UiButton>> Buttons;
  eng::Ref<eng::UiLabel> Txt_Result;
  eng::Ref<eng::UiLabel> Txt_StoneNum;

  void OnFixedStep() override;
  bool Invoke(std::string_view method) override;

  void StartHammer();
  void EndHammer();
  void ShowRewardedAd();
  void OneShotting();
  void OKOneShot();
  void UpgradeShop();
  void StoneShop();
  void BurnTimeShop();
  void HelpShop();
  void SuperShop();
};
