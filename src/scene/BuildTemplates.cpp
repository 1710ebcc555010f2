// Templates: the pooled meteors, giant meteors, stars, smoke puffs, texts and projectiles, the two
// explosions, and the copied kinds (rock-carrying meteors, UFOs, pirates and their bullets).
#include "core/Tags.hpp"
#include "meteors/MobMove.hpp"
#include "meteors/SmokeMove.hpp"
#include "meteors/StarMove.hpp"
#include "meteors/TextMove.hpp"
#include "platform/Physics.hpp"
#include "platform/Render.hpp"
#include "run/GMMove.hpp"
#include "scene/BuildParts.hpp"
#include "scene/Clips.hpp"
#include "weapons/BoomMove.hpp"
#include "weapons/BulletMove.hpp"

namespace scene {

namespace {

constexpr int kMobOrder = 0;
constexpr int kBulletOrder = 5;
constexpr int kEffectOrder = 20;
constexpr core::Vec3 kTextRise{0, 1.5f, 0};  // floating texts drift up while they fade

enum class Kind { Pooled, King, Boss, UFO, Pirate, Bullet };

eng::SpriteRenderer& Picture(eng::GameObject& object, std::string_view sprite, float size, int order) {
  auto& renderer = object.AddComponent<eng::SpriteRenderer>();
  renderer.sprite = eng::InternSprite(sprite);
  renderer.size = size;
  renderer.order = order;
  return renderer;
}

eng::Collider& Trigger(eng::GameObject& object, float radius, eng::Layer layer) {
  auto& collider = object.AddComponent<eng::Collider>();
  collider.shape = eng::Collider::Shape::Circle;
  collider.radius = radius;
  collider.layer = layer;
  return collider;
}

// A hostile object: picture, body, trigger, MobMove with its kind flag and a hidden ice overlay. The
// picture is one unit at scale 1; MobSetting scales the object by its drawn size.
MobMove& MakeMob(Context& c, std::string name, std::string_view sprite, Kind kind, const MobMove& from) {
  eng::GameObject& root = c.scene.CreateTemplate(std::move(name), std::string(core::kTagMob));
  Picture(root, sprite, 1, kMobOrder);
  root.AddComponent<eng::Body>();
  Trigger(root, c.data.triggers.mob_radius, eng::Layer::Mob);
  auto& mob = root.AddComponent<MobMove>(from);
  mob.BoomSound = c.boomSound;
  eng::GameObject& ice = c.scene.CreateTemplate("Ice", "", &root);
  Picture(ice, "ice", 1.1f, kMobOrder + 1);
  ice.SetActive(false);
  mob.Ice = &ice;
  mob.King = kind == Kind::King;
  mob.Boss = kind == Kind::Boss;
  mob.UFO = kind == Kind::UFO;
  mob.Pirate = kind == Kind::Pirate;
  mob.Bullet = kind == Kind::Bullet;
  // Copied kinds are in play from their creation (the weapons skip objects whose Using is false);
  // pooled ones wait in their pool.
  mob.Using = kind != Kind::Pooled && kind != Kind::King;
  return mob;
}

std::vector<eng::Ref<eng::GameObject>> CopiedKinds(Context& c, const std::vector<MobKind>& kinds,
                                                   std::string_view prefix, Kind kind,
                                                   eng::GameObject* bullet) {
  std::vector<eng::Ref<eng::GameObject>> refs;
  for (size_t i = 0; i < kinds.size(); ++i) {
    MobMove& mob = MakeMob(c, std::string(prefix) + std::to_string(i), kinds[i].sprite, kind, *kinds[i].mob);
    if (bullet != nullptr) mob.UFOBullet = bullet;
    refs.emplace_back(&mob.gameObject());
  }
  return refs;
}

// An explosion: a burst picture that grows and fades, then its clip ends with BoomMove.Die.
eng::GameObject& MakeExplosion(Context& c, std::string name, const Explosion& t, std::string_view group,
                               core::Color tint) {
  eng::GameObject& root = c.scene.CreateTemplate(std::move(name));
  Picture(root, t.sprite, t.size, kEffectOrder).tint = tint;
  root.AddComponent<BoomMove>(*t.boom).Group = group;
  eng::AnimClip burst = OneShot(t.duration, "BoomMove.Die");
  burst.scale = Curve({{0, 0.4f}, {t.duration, 1.3f}});
  burst.alpha = Curve({{0, 1}, {t.duration, 0}});
  AddAnimator(root, "Burst", burst);
  return root;
}

void SmokeTemplate(Context& c) {
  // The puff is its own Body: the pool's sprite and tint and the animator's fade act on one object.
  eng::GameObject& root = c.scene.CreateTemplate("Smoke");
  Picture(root, c.data.smoke.Smokes_Img[0], 1.6f, kEffectOrder);
  auto& smoke = root.AddComponent<SmokeMove>();
  smoke.Body = &root;
  float d = c.data.smoke.duration;
  eng::AnimClip puff = OneShot(d, "SmokeMove.Die");
  puff.scale = Curve({{0, 0.6f}, {d, 1.4f}});
  puff.alpha = Curve({{0, 0.9f}, {d, 0}});
  AddAnimator(root, "Puff", puff);
  c.smokeTemplate = &root;
}

void TextTemplate(Context& c) {
  eng::GameObject& root = c.scene.CreateTemplate("Text");
  auto& text = root.AddComponent<eng::WorldText>();
  text.height = c.data.text.height;
  root.AddComponent<eng::Body>().velocity = kTextRise;
  root.AddComponent<TextMove>().Txt_Alp = &text;
  c.textTemplate = &root;
}

void StarTemplate(Context& c) {
  eng::GameObject& root = c.scene.CreateTemplate("Star", std::string(core::kTagStar));
  Picture(root, c.data.stars.sprite, 1, kMobOrder);
  root.AddComponent<eng::Body>();
  Trigger(root, c.data.triggers.star_radius, eng::Layer::Star);
  root.AddComponent<StarMove>(*c.data.stars.star).BoomSound = c.starSound;
  c.starTemplate = &root;
}

void BulletTemplate(Context& c, eng::GameObject& boom) {
  eng::GameObject& root = c.scene.CreateTemplate("Bullet");
  Picture(root, c.data.projectiles.Bullet_Img[0], 1, kBulletOrder);
  root.AddComponent<eng::Body>();
  Trigger(root, c.data.triggers.bullet_radius, eng::Layer::Projectile);
  root.AddComponent<BulletMove>(*c.data.projectiles.bullet).Boom = &boom;
  c.bulletTemplate = &root;
}

}  // namespace

void BuildTemplates(Context& c) {
  c.mobTemplate = &MakeMob(c, "Mob", c.data.meteors.Mob_Img[0], Kind::Pooled, *c.data.meteors.mob).gameObject();
  c.kingTemplate = &MakeMob(c, "King", c.data.kings.Mob_Img[0], Kind::King, *c.data.kings.mob).gameObject();

  const MobKind& bullet = c.data.ufoBullet;
  eng::GameObject* shot = &MakeMob(c, "UFOBullet", bullet.sprite, Kind::Bullet, *bullet.mob).gameObject();
  c.run->Boss = CopiedKinds(c, c.data.bosses, "Boss", Kind::Boss, nullptr);
  c.run->UFOs = CopiedKinds(c, c.data.ufos, "UFO", Kind::UFO, shot);
  c.run->Pirates = CopiedKinds(c, c.data.pirates, "Pirate", Kind::Pirate, shot);

  StarTemplate(c);
  SmokeTemplate(c);
  TextTemplate(c);
  BulletTemplate(c,
                 MakeExplosion(c, "Boom", c.data.projectiles.explosion, "exploding", {1, 0.75f, 0.45f, 1}));
  c.empTemplate = &MakeExplosion(c, "BulletG", c.data.emp, "emp", {0.6f, 0.9f, 1, 0.9f});
}

}  // namespace scene
