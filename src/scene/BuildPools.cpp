// The six pools on the GM object, with their capacities, templates and tables. Each pool makes its
// copies when the scene wakes (their on-creation step), under its own parent object.
#include "meteors/KingPool.hpp"
#include "meteors/MobPooling.hpp"
#include "meteors/SmokePooling.hpp"
#include "meteors/StarPooling.hpp"
#include "meteors/TextPooling.hpp"
#include "scene/BuildParts.hpp"
#include "weapons/BulletPooling.hpp"

namespace scene {

namespace {

std::vector<eng::SpriteId> Sprites(const std::vector<std::string>& names) {
  std::vector<eng::SpriteId> ids;
  for (const std::string& name : names) ids.push_back(eng::InternSprite(name));
  return ids;
}

// The pool as the scene data gives it, its parent object and its copies array of `capacity` empty
// slots, filled on creation.
template <class Pool, class... From>
Pool& MakePool(Context& c, const char* parentName, int capacity,
               std::vector<eng::Ref<eng::GameObject>> Pool::*copies, const From&... from) {
  auto& pool = c.gm->AddComponent<Pool>(from...);
  pool.Pool = &c.scene.CreateObject(parentName);
  (pool.*copies).resize(static_cast<size_t>(capacity));
  return pool;
}

}  // namespace

void BuildPools(Context& c) {
  const SceneData& d = c.data;

  auto& mobs = MakePool(c, "MobPool", d.pools.Mobs, &MobPooling::Mobs, *d.meteors.pool);
  mobs.Mob = c.mobTemplate;
  mobs.Mob_Img = Sprites(d.meteors.Mob_Img);

  auto& kings = MakePool(c, "KingPool", d.pools.Kings, &KingPool::Mobs, *d.kings.pool);
  kings.Mob = c.kingTemplate;
  kings.Mob_Img = Sprites(d.kings.Mob_Img);

  auto& stars = MakePool(c, "StarPool", d.pools.Stars, &StarPooling::Stars, *d.stars.pool);
  stars.Star = c.starTemplate;

  auto& smokes = MakePool(c, "SmokePool", d.pools.Smokes, &SmokePooling::Smokes, *d.smoke.pool);
  smokes.Smoke = c.smokeTemplate;
  smokes.Smokes_Img = Sprites(d.smoke.Smokes_Img);

  auto& texts = MakePool(c, "TextPool", d.pools.Texts, &TextPooling::Texts);
  texts.Text = c.textTemplate;

  auto& bullets = MakePool(c, "BulletPool", d.pools.Bullets, &BulletPooling::Bullets);
  bullets.Bullet = c.bulletTemplate;
  bullets.Bullet_Img = Sprites(d.projectiles.Bullet_Img);
}

}  // namespace scene
