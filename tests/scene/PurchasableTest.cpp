// The shop dims exactly the buttons whose press buys nothing: for every buy button of the shipped
// menu, in stores that lock rows, run short of money or stones, reach the maximum, or can afford, a
// press changes the ship's state if and only if the button was drawn as available.
#include <gtest/gtest.h>

#include <string>

#include "platform/GameObject.hpp"
#include "platform/Ui.hpp"
#include "core/NumberText.hpp"
#include "scene/BuiltScene.hpp"
#include "scene/ShopPager.hpp"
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

constexpr Store kStores[] = {
    {"a new game", "0", 0, 0, 0, 0},
    {"some money, rows locked", "5000", 30, 0, 0, 0},
    {"money, no stones", "900000000000", 60, 60, 0, 0},
    {"rich with stones", "900000000000", 60, 60, 100000, 3},
    {"every row at its maximum", "900000000000", 60, 5000, 100000, 3},
};

// The game of a store, the menu open.
void OpenShop(BuiltGame& game, const Store& store) {
  game.prefs.SetString("SMoney", store.money);
  game.prefs.SetInt("BasicLevel", store.basic);
  game.prefs.SetInt("PowerStone", store.stones);
  for (int i = 0; i < 16; ++i) game.prefs.SetInt("AddonLev" + std::to_string(i), store.addons);
  for (int i = 0; i < 5; ++i) game.prefs.SetInt("SuperLevels" + std::to_string(i), store.supers);
  game.Run(0.1);
  game.built.player->GetComponent<PlayerMove>()->ShopOpen();
  game.Run(0.05);
}

TEST(Purchasable, ADimmedButtonIsOneWhosePressBuysNothing) {
  int dimmed = 0, lit = 0;
  for (const Store& store : kStores) {
    BuiltGame game;
    OpenShop(game, store);
    auto& ship = *game.built.player->GetComponent<PlayerMove>();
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

namespace {

int64_t Levels(const PlayerMove& ship) {
  int64_t levels = ship.State().levels.BasicLevel;
  for (int level : ship.State().levels.AddonLev) levels += level;
  return levels;
}

// Every ×100 button of every page says what its press buys: "×100 · N레벨" and the money, exactly what
// the press then takes; a bare "×100" buys nothing.
TEST(Purchasable, AHundredFoldButtonSaysWhatItsPressBuys) {
  int told = 0;
  for (const Store& store : kStores) {
    BuiltGame game;
    OpenShop(game, store);
    auto& ship = *game.built.player->GetComponent<PlayerMove>();
    auto& pager = *game.scene->FindObjectOfType<scene::ShopPager>();
    for (size_t page = 0; page < pager.Pages.size(); ++page) {
      pager.Show(static_cast<int>(page));
      for (eng::GameObject* object : game.scene->ObjectsInCreationOrder()) {
        auto* button = object->GetComponent<eng::UiButton>();
        if (!button || !object->name().starts_with("But_Up100") || !object->activeInHierarchy()) continue;
        ship.ShowPurchasable();
        const std::string caption = object->GetComponentInChildren<eng::UiLabel>()->text;
        const int64_t levels = Levels(ship);
        const double money = ship.State().wallet.Money;
        game.built.player->Invoke(button->action);
        const std::string said = store.name + std::string(": ") + object->name() + " said " + caption;
        if (caption == "×100") {
          EXPECT_EQ(Levels(ship), levels) << said;
          continue;
        }
        ++told;
        EXPECT_EQ(caption, "×100 · " + core::Digits(Levels(ship) - levels) + "레벨\n" +
                               core::FormatPattern(money - ship.State().wallet.Money, "#,##0") + "원") << said;
      }
    }
  }
  EXPECT_GT(told, 10);
}

}  // namespace
