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

// The pool's parent object and its copies array of `capacity` empty slots, filled on creation.
template <class Pool>
Pool& MakePool(Context& c, const char* parentName, int capacity,
               std::vector<eng::Ref<eng::GameObject>> Pool::*copies) {
  auto& pool = c.gm->AddComponent<Pool>();
  pool.Pool = &c.scene.CreateObject(parentName);
  (pool.*copies).resize(static_cast<size_t>(capacity));
  return pool;
}

}  // namespace

void BuildPools(Context& c) {
  const SceneData& d = c.data;

  auto& mobs = MakePool(c, "MobPool", d.pools.Mobs, &MobPooling::Mobs);
  mobs.Mob = c.mobTemplate;
  mobs.Mob_Img = Sprites(d.meteors.Mob_Img);
  mobs.Mob_Clr = d.meteors.Mob_Clr;
  mobs.Mob_HPa = d.meteors.Mob_HPa;
  mobs.Mob_HPb = d.meteors.Mob_HPb;
  mobs.Mob_Spa = d.meteors.Mob_Spa;
  mobs.Mob_Spb = d.meteors.Mob_Spb;
  mobs.Mob_Mya = d.meteors.Mob_Mya;
  mobs.Mob_Myb = d.meteors.Mob_Myb;
  mobs.Mob_Dfa = d.meteors.Mob_Dfa;
  mobs.Mob_Dfb = d.meteors.Mob_Dfb;
  mobs.Mob_Max = d.meteors.Mob_Max;

  auto& kings = MakePool(c, "KingPool", d.pools.Kings, &KingPool::Mobs);
  kings.Mob = c.kingTemplate;
  kings.Mob_Img = Sprites(d.kings.Mob_Img);
  kings.Mob_Clr = d.kings.Mob_Clr;
  kings.Mob_HPa = d.kings.Mob_HPa;
  kings.Mob_Spa = d.kings.Mob_Spa;
  kings.Mob_Mya = d.kings.Mob_Mya;
  kings.Mob_Dfa = d.kings.Mob_Dfa;
  kings.Mob_Max = d.kings.Mob_Max;

  auto& stars = MakePool(c, "StarPool", d.pools.Stars, &StarPooling::Stars);
  stars.Star = c.starTemplate;
  stars.Star_Spa = d.stars.Star_Spa;
  stars.Star_Spb = d.stars.Star_Spb;
  stars.Star_Mya = d.stars.Star_Mya;
  stars.Star_Myb = d.stars.Star_Myb;
  stars.Star_Max = d.stars.Star_Max;

  auto& smokes = MakePool(c, "SmokePool", d.pools.Smokes, &SmokePooling::Smokes);
  smokes.Smoke = c.smokeTemplate;
  smokes.Smokes_Img = Sprites(d.smoke.Smokes_Img);
  smokes.Smokes_Clr = d.smoke.Smokes_Clr;

  auto& texts = MakePool(c, "TextPool", d.pools.Texts, &TextPooling::Texts);
  texts.Text = c.textTemplate;

  auto& bullets = MakePool(c, "BulletPool", d.pools.Bullets, &BulletPooling::Bullets);
  bullets.Bullet = c.bulletTemplate;
  bullets.Bullet_Img = Sprites(d.projectiles.Bullet_Img);
}

}  // namespace scene
