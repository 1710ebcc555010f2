// The upgrade tab opens on its first page, where the basic weapon is, whichever page it was left on.
#include <gtest/gtest.h>

#include "platform/Ui.hpp"
#include "scene/BuiltScene.hpp"
#include "scene/ShopPager.hpp"

namespace {

TEST(ShopPager, TheUpgradeTabShownAgainStartsOnItsFirstPage) {
  scenetest::BuiltGame game;
  game.Run(0.1);
  eng::Scene& scene = *game.scene;
  // Clicks by action name and lets the game run briefly, so the effect of one press is in place
  // before the next. A missing button ends this lambda, not the whole test.
  const auto press = [&](const char* action) {
    eng::UiButton* button = eng::FindButtonByAction(scene, action);
    ASSERT_NE(button, nullptr) << action;
    button->Click();
    game.Run(0.05);
  };
  press("PlayerMove.ShopOpen");
  auto* pager = scene.FindObjectOfType<scene::ShopPager>();
  ASSERT_NE(pager, nullptr);
  press("ShopPager.Next");
  press("ShopPager.Next");
  // A longer run, to show that the page does not fall back by itself.
  game.Run(1);
  EXPECT_EQ(pager->Page(), 2) << "turned pages stay while the tab is shown";

  press("PlayerMove.ShopClose");
  press("PlayerMove.ShopOpen");
  EXPECT_EQ(pager->Page(), 0) << "the menu reopened";

  // Leaves page 0 first; otherwise the check after the tab switch would pass without any reset.
  press("ShopPager.Next");
  press("StoneMove.StoneShop");
  press("StoneMove.UpgradeShop");
  EXPECT_EQ(pager->Page(), 0) << "back from the rock tab";
  EXPECT_TRUE(pager->Pages.front()->activeInHierarchy());
}

}  // namespace
