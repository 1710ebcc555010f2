// Every picture the scene names is one the window's art catalog draws (an unknown name would show the
// magenta placeholder).
#include <gtest/gtest.h>

#include <set>

#include "BuiltScene.hpp"
#include "meteors/KingPool.hpp"
#include "meteors/MobPooling.hpp"
#include "meteors/SmokePooling.hpp"
#include "platform/Animator.hpp"
#include "platform/Ui.hpp"
#include "platform/sdl/art/ArtTable.hpp"
#include "rocks/StoneMove.hpp"
#include "run/GMMove.hpp"
#include "weapons/BulletPooling.hpp"

namespace {

// Runs the catalog's own registration functions and keeps just the names. The set merges repeats.
std::set<std::string> CatalogNames() {
  eng::sdl::art::ArtTable table;
  eng::sdl::art::AddRockArt(table);
  eng::sdl::art::AddCraftArt(table);
  eng::sdl::art::AddEffectArt(table);
  eng::sdl::art::AddSpaceArt(table);
  eng::sdl::art::AddInterfaceArt(table);
  eng::sdl::art::AddStoryArt(table, {});
  std::set<std::string> names;
  for (const auto& entry : table) names.insert(entry.name);
  return names;
}

// An object may have no picture yet; kNoSprite is skipped so that it does not count as a missing
// name.
void Add(std::set<std::string>& names, eng::SpriteId id) {
  if (id != eng::kNoSprite) names.insert(eng::SpriteName(id));
}
void Add(std::set<std::string>& names, const std::vector<eng::SpriteId>& ids) {
  for (eng::SpriteId id : ids) Add(names, id);
}

TEST(SceneArt, EveryPictureTheSceneNamesIsDrawn) {
  scenetest::BuiltGame game;
  std::set<std::string> used;
  // Templates are in this list too, so pictures that only spawned copies will show are checked as
  // well.
  for (eng::GameObject* object : game.scene->ObjectsInCreationOrder()) {
    if (auto* sprite = object->GetComponent<eng::SpriteRenderer>()) Add(used, sprite->sprite);
    if (auto* image = object->GetComponent<eng::UiImage>()) Add(used, image->sprite);
    if (auto* animator = object->GetComponent<eng::Animator>())
      for (const auto& [state, clip] : animator->states) Add(used, clip.frames);
  }
  // These pictures sit in lists on the behaviours, from which the game picks while it runs. No
  // frame runs here, so the walk over the objects could miss them.
  auto& gm = *game.built.gm;
  Add(used, gm.GetComponent<MobPooling>()->Mob_Img);
  Add(used, gm.GetComponent<KingPool>()->Mob_Img);
  Add(used, gm.GetComponent<SmokePooling>()->Smokes_Img);
  Add(used, gm.GetComponent<BulletPooling>()->Bullet_Img);
  auto& run = *gm.GetComponent<GMMove>();
  Add(used, run.Img_MovUp);
  Add(used, run.Img_MovDw);
  Add(used, run.Img_MovSp);
  Add(used, game.scene->FindObjectOfType<StoneMove>()->Stones);

  const std::set<std::string> drawn = CatalogNames();
  // Guards the loop below, which would pass without checking anything if the collection came back
  // empty.
  ASSERT_GT(used.size(), 60u);
  // EXPECT carries on after a failure, so one run reports every missing name. Catalog pictures the
  // scene does not use are no failure.
  for (const std::string& name : used) EXPECT_TRUE(drawn.count(name)) << name;
}

}  // namespace
