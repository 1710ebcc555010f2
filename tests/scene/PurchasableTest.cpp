// The shop dims exactly the buttons whose press buys nothing: for every buy button of the shipped
// menu, in stores that lock rows, run short of money or stones, reach the maximum, or can afford, a
// press changes the ship's state if and only if the button was drawn as available.
#include <gtest/gtest.h>

#include <string>

#include "platform/GameObject.hpp"
#include "platform/Ui.hpp"
#include "scene/BuiltScene.hpp"
#include "ship/PlayerMove.hpp"

namespace {

using scenetest::BuiltGame;

struct Store {
  const char* name;
  const char* money;
  int basic, addons, stones, supers;
};

std::string State(const PlayerMove& ship) {
  std::string state = std::to_string(ship.State().wallet.Money) + " " +
                      std::to_string(ship.State().wallet.PowerStone) + " " +
                      std::to_string(ship.State().levels.BasicLevel);
  for (int level : ship.State().levels.AddonLev) state += ' ' + std::to_string(level);
  for (int level : ship.State().levels.SuperLevels) state += ' ' + std::to_string(level);
  return state;
}

TEST(Purchasable, ADimmedButtonIsOneWhosePressBuysNothing) {
  const Store stores[] = {
      {"a new game", "0", 0, 0, 0, 0},
      {"some money, rows locked", "5000", 30, 0, 0, 0},
      {"money, no stones", "900000000000", 60, 60, 0, 0},
      {"rich with stones", "900000000000", 60, 60, 100000, 3},
      {"every row at its maximum", "900000000000", 60, 5000, 100000, 3},
  };
  int dimmed = 0, lit = 0;
  for (const Store& store : stores) {
    BuiltGame game;
    game.prefs.SetString("SMoney", store.money);
    game.prefs.SetInt("BasicLevel", store.basic);
    game.prefs.SetInt("PowerStone", store.stones);
    for (int i = 0; i < 16; ++i) game.prefs.SetInt("AddonLev" + std::to_string(i), store.addons);
    for (int i = 0; i < 5; ++i) game.prefs.SetInt("SuperLevels" + std::to_string(i), store.supers);
    game.Run(0.1);
    auto& ship = *game.built.player->GetComponent<PlayerMove>();
    ship.ShopOpen();
    game.Run(0.05);
    for (eng::GameObject* object : game.scene->ObjectsInCreationOrder()) {
      auto* button = object->GetComponent<eng::UiButton>();
      const std::string& name = object->name();
      if (!button || !(name.starts_with("But_Up") || name.starts_with("But_Sup"))) continue;
      ship.ShowPurchasable();
      const bool available = !button->unavailable;
      (available ? lit : dimmed) += 1;
      const std::string before = State(ship);
      // Pressed whatever page or tab shows it: the action the button is bound to.
      game.built.player->Invoke(button->action);
      EXPECT_EQ(State(ship) != before, available) << store.name << ": " << name;
    }
  }
  EXPECT_GT(dimmed, 0);
  EXPECT_GT(lit, 0);
}

}  // namespace
