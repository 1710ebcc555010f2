// The hint card and the marks beside what it points at, on the shipped scene: they follow the hint, the
// screen and the switch, and come back when the hint may show again.
#include <gtest/gtest.h>

#include "../scene/BuiltScene.hpp"
#include "guide/GuideMove.hpp"
#include "platform/GameObject.hpp"
#include "scene/Shortcuts.hpp"
#include "ship/PlayerMove.hpp"

namespace {

using guide::Hint;

// An empty reference counts as down, so a mark the scene left unset reads as not shown; an
// inactive parent hides an object as well.
bool Up(const eng::Ref<eng::GameObject>& object) { return object && object->activeInHierarchy(); }

TEST(HintCard, FollowsTheHintTheScreenAndTheSwitch) {
  scenetest::BuiltGame game;
  game.Run(0.1);
  ASSERT_TRUE(scene::PressLikeAClick(*game.scene, "GMMove.MainStart"));
  ASSERT_TRUE(scene::PressLikeAClick(*game.scene, "GMMove.CartoonStart"));
  game.Run(0.5);
  GuideMove& guide = *game.scene->FindObjectOfType<GuideMove>();
  PlayerMove& ship = *game.built.player->GetComponent<PlayerMove>();

  ASSERT_EQ(guide.HintShown(), Hint::Aim);
  EXPECT_TRUE(Up(guide.Panel_Hint));
  EXPECT_NE(guide.Txt_Hint->text.find("조준"), std::string::npos) << guide.Txt_Hint->text;
  for (const auto* mark : {&guide.Mark_Menu, &guide.Mark_UpgradeTab, &guide.Mark_BasicUp, &guide.Mark_MoveUp})
    EXPECT_FALSE(Up(*mark));

  ASSERT_TRUE(scene::PressLikeAClick(*game.scene, "GuideMove.CloseHint"));
  game.Run(1.0 / 60);
  EXPECT_FALSE(Up(guide.Panel_Hint)) << "closed: seen at once";

  // Closing the card above marked Aim as seen, which frees the card for the next hint; the money
  // puts an upgrade within reach and so brings up Upgrade.
  ship.State().wallet.Money = 1e6;
  game.Run(0.5);
  ASSERT_EQ(guide.HintShown(), Hint::Upgrade);
  EXPECT_TRUE(Up(guide.Panel_Hint));
  EXPECT_TRUE(Up(guide.Mark_Menu));
  EXPECT_FALSE(Up(guide.Mark_UpgradeTab));

  ASSERT_TRUE(scene::PressLikeAClick(*game.scene, "PlayerMove.ShopOpen"));
  game.Run(1.0 / 60);
  EXPECT_FALSE(Up(guide.Mark_Menu));
  // The test does not assume which tab the menu opens on: with the upgrade tab showing, the mark
  // belongs on the button inside it, otherwise on the tab itself, and never on both.
  const bool upgradeTab = Up(guide.Menu_Upgrade);
  EXPECT_EQ(Up(guide.Mark_UpgradeTab), !upgradeTab);
  EXPECT_EQ(Up(guide.Mark_BasicUp), upgradeTab);

  // A frame runs after each change of the switch, because the card and the marks are brought up to
  // date as frames pass.
  guide.HintsOn = false;
  game.Run(1.0 / 60);
  EXPECT_FALSE(Up(guide.Panel_Hint));
  EXPECT_FALSE(Up(guide.Mark_UpgradeTab) || Up(guide.Mark_BasicUp));
  guide.HintsOn = true;
  game.Run(1.0 / 60);
  EXPECT_TRUE(Up(guide.Panel_Hint)) << "switched on again, the hint shows again";
  EXPECT_EQ(Up(guide.Mark_UpgradeTab) || Up(guide.Mark_BasicUp), true);
}

}  // namespace
