#include "scene/SceneBuilder.hpp"

#include <gtest/gtest.h>

#include <set>

#include "BuiltScene.hpp"
#include "meteors/MobMove.hpp"
#include "meteors/MobPooling.hpp"
#include "meteors/StarMove.hpp"
#include "platform/Actions.hpp"
#include "platform/Animator.hpp"
#include "platform/Render.hpp"
#include "platform/Ui.hpp"
#include "rocks/StoneMove.hpp"
#include "run/GMMove.hpp"
#include "scene/ShopPager.hpp"
#include "services/CloudSaving.hpp"
#include "services/SoundMove.hpp"
#include "ship/PlayerMove.hpp"
#include "weapons/BulletPooling.hpp"
#include "weapons/RoboMove.hpp"

namespace {

using scenetest::BuiltGame;

bool HasBehaviour(const eng::GameObject& object, std::string_view type) {
  for (const auto& component : object.components())
    if (component->TypeName() == type) return true;
  return false;
}

template <class T>
std::vector<T*> All(const eng::Scene& scene, bool templatesToo = false) {
  std::vector<T*> found;
  for (eng::GameObject* object : scene.ObjectsInCreationOrder())
    if (templatesToo || !object->isTemplate())
      for (const auto& component : object->components())
        if (auto* t = dynamic_cast<T*>(component.get())) found.push_back(t);
  return found;
}

// Every button reaches a behaviour that has its action: pressing each one runs something.
TEST(SceneBuilder, EveryButtonIsBoundToAnExistingAction) {
  BuiltGame game;
  game.Run(0.1);
  auto buttons = All<eng::UiButton>(*game.scene);
  ASSERT_GT(buttons.size(), 60u);
  for (eng::UiButton* button : buttons) {
    SCOPED_TRACE(button->gameObject().name() + " → " + button->action);
    ASSERT_FALSE(button->target.Unset());
    auto [type, method] = eng::SplitAction(button->action);
    ASSERT_TRUE(HasBehaviour(*button->target, type));
    EXPECT_TRUE(button->target->Invoke(button->action));
  }
}

// Animation events name a behaviour on the object they call (smoke, explosions, the hammer).
TEST(SceneBuilder, EveryAnimationEventHasItsReceiver) {
  BuiltGame game;
  std::set<std::string> events;
  for (eng::Animator* animator : All<eng::Animator>(*game.scene, true))
    for (const auto& [state, clip] : animator->states) {
      if (!clip.next.empty()) {
        EXPECT_TRUE(animator->states.count(clip.next)) << state << " → " << clip.next;
      }
      if (clip.endEvent.empty()) continue;
      const eng::GameObject& receiver =
          animator->eventTarget ? *animator->eventTarget : animator->gameObject();
      EXPECT_TRUE(HasBehaviour(receiver, eng::SplitAction(clip.endEvent).first)) << clip.endEvent;
      events.insert(clip.endEvent);
    }
  EXPECT_EQ(events, (std::set<std::string>{"BoomMove.Die", "SmokeMove.Die", "StoneMove.EndHammer"}));
}

TEST(SceneBuilder, LabelsTheGameWritesExistOnceByName) {
  BuiltGame game;
  std::map<std::string, int> names;
  for (eng::UiLabel* label : All<eng::UiLabel>(*game.scene)) ++names[label->gameObject().name()];
  for (const auto& [name, count] : names) EXPECT_EQ(count, 1) << name;
  std::vector<std::string> wanted = {
      "Txt_LightYear", "Txt_Money",  "Txt_InMoney",   "Txt_KillStone", "Txt_BurnTime", "Txt_Level",
      "Txt_LevelCost", "Txt_About",  "Txt_QuestTime", "Txt_QuestInf",  "Txt_QuestEnd", "Txt_QuestGet",
      "Txt_Get",       "Txt_Result", "Txt_StoneNum",  "Txt_Warn",      "Txt_Sound"};
  for (char letter = 'A'; letter <= 'P'; ++letter)
    for (const char* row : {"Txt_Level", "Txt_LevelCost", "Txt_About"})
      wanted.push_back(row + std::string(1, letter));
  for (int i = 0; i < 5; ++i)
    for (const char* row : {"Super_Levels", "Super_Moneys", "Super_Abouts"})
      wanted.push_back(row + ('[' + std::to_string(i) + ']'));
  for (const std::string& name : wanted) EXPECT_EQ(names.count(name), 1u) << name;
}

// The references the game's code follows are all set, and the arrays have the lengths it indexes.
TEST(SceneBuilder, BehavioursAreWired) {
  BuiltGame game;
  auto& run = *game.built.gm->GetComponent<GMMove>();
  auto& ship = *game.built.player->GetComponent<PlayerMove>();
  for (const eng::Ref<eng::GameObject>* ref :
       {&run.Space_0,      &run.Space_1,   &run.Player,       &run.UI_Exit,    &run.Earth,
        &run.Marse,        &run.Moons,     &run.Jupit,        &run.Satur,      &run.Uranu,
        &run.MainImage,    &run.Cartoon,   &run.UI_QuestBf,   &run.UI_QuestAf, &ship.Ship,
        &ship.ShootArea,   &ship.UI_Shop,  &ship.UI_BurnTime, &ship.AddShotA,  &ship.AddShotB,
        &ship.GPSShotA,    &ship.GPSShotB, &ship.BomShotA,    &ship.BomShotB,  &ship.Laser,
        &ship.BackShotA,   &ship.MoblieShotA, &ship.BulletG,  &ship.Magnet,    &ship.SideShotA,
        &ship.SideShotB,   &ship.Barrier_Obj, &ship.UI_Warp,  &ship.Skill_Warp, &ship.Txt_Warn})
    EXPECT_TRUE(*ref);
  // Every add-on has its object (O and P: the skill buttons' badges) but the two that change the basic
  // shot (L freezes, M criticals), and its shop row's labels.
  for (const ship::AddonLetter letter : ship::kAddonLetters) {
    const AddonSlot& slot = ship.Addon(letter);
    EXPECT_EQ(static_cast<bool>(slot.Object), letter != ship::addon::L && letter != ship::addon::M) << letter.Char();
    EXPECT_TRUE(slot.Txt_Level && slot.Txt_LevelCost && slot.Txt_About) << letter.Char();
  }
  EXPECT_TRUE(run.Cloud && run.Txt_LightYear && run.EarthWarp && run.FBSharingButton && run.StarAni &&
              run.But_MovUp && run.But_MovSp && run.But_MovDw && run.Img_MovQt && run.Txt_QuestTime &&
              run.ShipAnimator && run.UI_Shop == ship.UI_Shop && run.UI_Warp == ship.UI_Warp);
  // Every kind of meteor (pooled, giant, copied) and the stars sound through the scene's sources.
  for (eng::GameObject* object : game.scene->ObjectsInCreationOrder()) {
    if (const auto* mob = object->GetComponent<MobMove>()) {
      EXPECT_TRUE(mob->BoomSound) << object->name();
    }
    if (const auto* star = object->GetComponent<StarMove>()) {
      EXPECT_TRUE(star->BoomSound) << object->name();
    }
  }
  EXPECT_TRUE(ship.GM && ship.BasicSound && ship.BigBang_Ani && ship.BigBang_Img && ship.BigBang_Sound &&
              ship.Barrier_Ani && ship.Barrier_Img && ship.Barrier_Sound && ship.Txt_Warp);
  EXPECT_EQ(run.Boss.size(), 4u);
  EXPECT_EQ(run.UFOs.size(), 7u);
  EXPECT_EQ(run.Pirates.size(), 7u);
  EXPECT_EQ(run.Img_MovSp.size(), 6u);
  EXPECT_EQ(run.State().run.QuestCoolCur.size(), 5u);
  EXPECT_EQ(ship.Super_Moneys.size(), 5u);
  EXPECT_EQ(run.Buttons.size(), 8u);  // movement ×3, menu, both warps, cloud save and load
  // Each robot's kills count under its own add-on letter.
  EXPECT_EQ(std::string(ship.Addon(ship::addon::J).Object->GetComponent<RoboMove>()->Group), "J");
  EXPECT_EQ(std::string(ship.Addon(ship::addon::N).Object->GetComponent<RoboMove>()->Group), "N");

  auto* stones = game.scene->FindObjectOfType<StoneMove>();
  ASSERT_NE(stones, nullptr);
  EXPECT_EQ(stones->Menus.size(), 5u);
  EXPECT_EQ(stones->Stones.size(), 5u);
  EXPECT_TRUE(stones->Hammer && stones->UI_OneShot && stones->Txt_Get && stones->Stone);
  auto* cloud = game.scene->FindObjectOfType<CloudSaving>();
  EXPECT_TRUE(cloud->Holder && cloud->OnLoaded && cloud->UI_CloudLoad && cloud->Loading);
  auto* sound = game.scene->FindObjectOfType<SoundMove>();
  EXPECT_TRUE(sound->Basic && sound->ShootGun && sound->Boom && sound->Star && sound->BigBang &&
              sound->Barrier);
  EXPECT_FALSE(sound->SoundOff);
  EXPECT_EQ(run.ServiceIds.meteorsDestroyed, game.data.services.leaderboard_meteors_destroyed);
  EXPECT_EQ(run.ServiceIds.addonD, game.data.services.achievement_addon_d);
  EXPECT_EQ(ship.CafeAddress, game.data.services.community_page);
  EXPECT_EQ(sound->ButtonText->text, "소리 On");
}

TEST(SceneBuilder, PoolsMakeTheirCopiesAtStart) {
  BuiltGame game;
  auto& mobs = *game.built.gm->GetComponent<MobPooling>();
  ASSERT_EQ(mobs.Mobs.size(), static_cast<size_t>(game.data.pools.Mobs));
  for (const auto& copy : mobs.Mobs) {
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->activeSelf());
  }
  auto& bullets = *game.built.gm->GetComponent<BulletPooling>();
  EXPECT_EQ(bullets.Bullets.size(), static_cast<size_t>(game.data.pools.Bullets));
  EXPECT_TRUE(bullets.Bullets.back());
}

// A tidy phone layout: everything shown inside the 540 × 960 canvas, text no smaller than 14 px,
// buttons big enough for a thumb.
TEST(SceneBuilder, InterfaceFitsAPortraitPhone) {
  BuiltGame game;
  for (eng::GameObject* object : game.scene->ObjectsInCreationOrder()) {
    if (object->isTemplate() || object->GetComponent<eng::UiRect>() == nullptr) continue;
    eng::PixelRect r = eng::ComputeRect(*object);
    SCOPED_TRACE(object->name());
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, -4);  // badges may overhang their button's top a little
    EXPECT_LE(r.x + r.w, 540);
    EXPECT_LE(r.y + r.h, 960);
    if (auto* label = object->GetComponent<eng::UiLabel>()) {
      EXPECT_GE(label->fontSize, 14);
    }
    if (object->GetComponent<eng::UiButton>() != nullptr) {
      EXPECT_GE(r.w, 44);
      EXPECT_GE(r.h, 44);
    }
  }
}

// The pages turn and stop at the ends, where the button that would go further is dimmed.
TEST(SceneBuilder, ShopPagesTurnAndStopAtTheEnds) {
  BuiltGame game;
  auto* pager = game.scene->FindByName("Menu_Upgrade")->GetComponent<scene::ShopPager>();
  ASSERT_NE(pager, nullptr);
  ASSERT_EQ(pager->Pages.size(), 3u);
  EXPECT_EQ(pager->PageText->text, "1 / 3");
  EXPECT_TRUE(pager->PrevButton->unavailable);
  EXPECT_FALSE(pager->NextButton->unavailable);
  pager->Prev();
  EXPECT_EQ(pager->Page(), 0);
  pager->Next();
  pager->Next();
  EXPECT_EQ(pager->PageText->text, "3 / 3");
  EXPECT_TRUE(pager->Pages[2]->activeSelf());
  EXPECT_FALSE(pager->Pages[0]->activeSelf());
  EXPECT_TRUE(pager->NextButton->unavailable);
  EXPECT_FALSE(pager->PrevButton->unavailable);
  pager->Next();
  EXPECT_EQ(pager->Page(), 2);
}

}  // namespace

namespace {

// Clicks land on what is on top: the title takes the whole screen, a dialog shields the run's buttons.
TEST(SceneBuilder, TopmostScreensTakeTheClicks) {
  BuiltGame game;
  game.Run(0.1);
  const float menuX = 385, menuY = 896;  // the menu button, under the title at start
  eng::UiButton* hit = eng::ButtonAt(*game.scene, menuX, menuY);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->action, "GMMove.MainStart");
  game.scene->FindByName("MainImage")->SetActive(false);
  game.scene->FindByName("Cartoon")->SetActive(false);
  EXPECT_EQ(eng::ButtonAt(*game.scene, menuX, menuY)->action, "PlayerMove.ShopOpen");
  game.scene->FindByName("UI_Exit")->SetActive(true);
  EXPECT_EQ(eng::ButtonAt(*game.scene, menuX, menuY), nullptr);
}

// The title's prompt says how the player points: a click with a mouse, a touch with a finger.
TEST(SceneBuilder, TheTitlePromptSaysClickOrTouch) {
  for (const bool touch : {false, true}) {
    BuiltGame game(touch);
    const eng::UiLabel* prompt = nullptr;
    for (eng::UiLabel* label : All<eng::UiLabel>(*game.scene))
      if (label->gameObject().name() == "Lbl_TapToStart") prompt = label;
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->text, touch ? "화면을 터치하여 시작" : "화면을 클릭하여 시작");
    EXPECT_TRUE(prompt->outlined);
  }
}

// The speaker's picture follows the switch, as its label does.
TEST(SceneBuilder, TheSpeakerShowsTheSoundStateOverItsLabel) {
  BuiltGame game;
  auto* sound = game.scene->FindObjectOfType<SoundMove>();
  ASSERT_TRUE(sound->ButtonImage && sound->ButtonText);
  EXPECT_EQ(sound->ButtonImage->sprite, eng::InternSprite("ui_sound"));
  sound->SoundOnOff();
  EXPECT_EQ(sound->ButtonImage->sprite, eng::InternSprite("ui_sound_off"));
  EXPECT_EQ(sound->ButtonText->text, "소리 Off");
  sound->SoundOnOff();
  EXPECT_EQ(sound->ButtonImage->sprite, eng::InternSprite("ui_sound"));
}

// The menu's shown tab is lit, the others not: at first the upgrades, then the one pressed.
TEST(SceneBuilder, TheShownMenuTabIsMarked) {
  BuiltGame game;
  auto* stones = game.scene->FindObjectOfType<StoneMove>();
  ASSERT_EQ(stones->Tabs.size(), 5u);
  auto lit = [&] {
    std::vector<size_t> found;
    for (size_t i = 0; i < stones->Tabs.size(); ++i)
      if (stones->Tabs[i]->color.b > 0.8f) found.push_back(i);
    return found;
  };
  EXPECT_EQ(lit(), std::vector<size_t>{0});
  ASSERT_TRUE(stones->Invoke("BurnTimeShop"));
  EXPECT_EQ(lit(), std::vector<size_t>{2});
  ASSERT_TRUE(stones->Invoke("SuperShop"));
  EXPECT_EQ(lit(), std::vector<size_t>{4});
}

// Late in the game add-ons crowd round the ship and the fight bursts over it: nothing of the world
// is drawn over the ship's hull but its own barrier and flashes.
TEST(SceneBuilder, TheShipIsDrawnOverItsAddonsAndTheFight) {
  BuiltGame game;
  const eng::GameObject* hull = game.scene->FindByName("Hull");
  ASSERT_NE(hull, nullptr);
  const int ship = hull->GetComponent<eng::SpriteRenderer>()->order;
  EXPECT_TRUE(hull->GetComponent<eng::SpriteRenderer>()->keepsWorldTextsOut) << "nor do floating texts cover it";
  const std::set<std::string> over{"Barrier", "BigBang", "Player"};
  int below = 0;
  for (const eng::SpriteRenderer* sprite : All<eng::SpriteRenderer>(*game.scene, true)) {
    const eng::GameObject& object = sprite->gameObject();
    if (&object == hull) continue;
    SCOPED_TRACE(object.name());
    if (over.contains(object.name())) {
      EXPECT_GT(sprite->order, ship);
    } else {
      EXPECT_LT(sprite->order, ship);
      ++below;
    }
  }
  EXPECT_GT(below, 30) << "add-ons, meteors, projectiles, bursts and smoke";
}

}  // namespace
