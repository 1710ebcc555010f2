// The Player object: PlayerMove, the ship that turns to aim (its flame animated by "Speed" and "Fast",
// its trigger touched by meteors and stars), the muzzles, every add-on object, the barrier and the
// BigBang flash.
#include "core/Tags.hpp"
#include "platform/Physics.hpp"
#include "platform/Render.hpp"
#include "run/GMMove.hpp"
#include "scene/BuildParts.hpp"
#include "scene/Clips.hpp"
#include "ship/PlayerMove.hpp"
#include "weapons/LaserMove.hpp"
#include "weapons/MagnetMove.hpp"
#include "weapons/RoboMove.hpp"
#include "weapons/ShootGunMove.hpp"

namespace scene {

namespace {

// The ship stands over its add-ons and over the bursts and smoke of the fight (order 20), which late
// in the game cover the middle of the screen: the player always sees where the ship is and where it
// points. Only its own barrier and the BigBang flash come over it.
constexpr int kFieldOrder = -5;
constexpr int kAddonOrder = 8;
constexpr int kFlameOrder = 22;
constexpr int kShipOrder = 23;
constexpr int kBarrierOrder = 24;
constexpr int kFlashOrder = 30;
constexpr float kShipSize = 3;
// Add-ons mounted on the hull are shaded a little darker than their own art, so that the white hull
// over them keeps its outline however many are owned.
constexpr core::Color kMountedTint{0.72f, 0.72f, 0.78f, 1};

eng::GameObject& Part(Context& c, eng::GameObject& parent, std::string name, core::Vec3 at) {
  eng::GameObject& object = c.scene.CreateObject(std::move(name), "", &parent);
  object.transform().localPosition = at;
  return object;
}

eng::SpriteRenderer& Picture(eng::GameObject& object, std::string_view sprite, float size, int order) {
  auto& renderer = object.AddComponent<eng::SpriteRenderer>();
  renderer.sprite = eng::InternSprite(sprite);
  renderer.size = size;
  renderer.order = order;
  return renderer;
}

eng::AudioSource& Sound(eng::GameObject& object, std::string clip, float volume) {
  auto& source = object.AddComponent<eng::AudioSource>();
  source.clip = std::move(clip);
  source.volume = volume;
  return source;
}

eng::Collider& Area(eng::GameObject& object, core::Vec2 halfExtents, core::Vec2 offset) {
  auto& collider = object.AddComponent<eng::Collider>();
  collider.shape = eng::Collider::Shape::Box;
  collider.halfExtents = halfExtents;
  collider.offset = {offset.x, offset.y, 0};
  collider.layer = eng::Layer::Area;
  return collider;
}

// An add-on's object: its picture, hidden until the add-on is owned; `mounted` for those under the hull.
eng::GameObject& Addon(Context& c, eng::GameObject& parent, std::string name, std::string_view sprite,
                       float size, core::Vec3 at, bool mounted = true) {
  eng::GameObject& object = Part(c, parent, std::move(name), at);
  eng::SpriteRenderer& picture = Picture(object, sprite, size, kAddonOrder);
  if (mounted) picture.tint = kMountedTint;
  object.SetActive(false);
  return object;
}

// The flame behind the hull: none when stopped, a flicker when moving, a long flame when fast.
void Flame(eng::GameObject& ship) {
  Picture(ship, "ship_flame", kShipSize, kFlameOrder);
  eng::Animator& animator = AddAnimator(ship, "Stopped", Hold(0));
  eng::AnimClip move;
  move.duration = 0.2f;
  move.loop = true;
  move.alpha = Curve({{0, 0.75f}, {0.1f, 1}, {0.2f, 0.75f}});
  move.offsetY = Curve({{0, -1.2f}});
  animator.states["Moving"] = move;
  eng::AnimClip fast = move;
  fast.scale = Curve({{0, 1.5f}, {0.1f, 1.8f}, {0.2f, 1.5f}});
  fast.offsetY = Curve({{0, -2.0f}});
  animator.states["Fast"] = fast;
  animator.rules = {{"Fast", 0.5f, "Fast"}, {"Speed", 0.5f, "Moving"}};
}

// `letter` is the add-on's letter (a literal): the robot's kills count under it.
void Robot(Context& c, eng::GameObject& player, std::string_view letter, core::Vec3 at,
           eng::Ref<eng::GameObject>& field) {
  eng::GameObject& robot = Addon(c, player, "Addon" + std::string(letter), "robot", 1.6f, at, false);
  robot.AddComponent<eng::Body>();
  auto& move = robot.AddComponent<RoboMove>(*c.data.robot);
  move.Group = letter;
  move.RoboShotA = &Part(c, robot, "RoboShotA", {0, 0.9f, 0});
  field = &robot;
}

void Addons(Context& c, eng::GameObject& ship, eng::GameObject& player) {
  namespace addon = ::ship::addon;
  PlayerMove& p = *c.ship;
  const TriggerShapes& shapes = c.data.triggers;
  // Guns on the hull turn with the aim.
  eng::GameObject& a = Addon(c, ship, "AddonA", "addon_a", kShipSize, {0, 0.2f, 0});
  p.Addon(addon::A).Object = &a;
  p.AddShotA = &Part(c, a, "AddShotA", {-1.0f, 1.4f, 0});
  p.AddShotB = &Part(c, a, "AddShotB", {1.0f, 1.4f, 0});
  eng::GameObject& b = Addon(c, ship, "AddonB", "addon_b", kShipSize, {0, 0, 0});
  p.Addon(addon::B).Object = &b;
  p.GPSShotA = &Part(c, b, "GPSShotA", {-1.4f, 0.3f, 0});
  p.GPSShotB = &Part(c, b, "GPSShotB", {1.4f, 0.3f, 0});
  eng::GameObject& cc = Addon(c, ship, "AddonC", "addon_c", kShipSize, {0, -0.3f, 0});
  p.Addon(addon::C).Object = &cc;
  p.BomShotA = &Part(c, cc, "BomShotA", {-0.8f, -0.8f, 0});
  p.BomShotB = &Part(c, cc, "BomShotB", {0.8f, -0.8f, 0});

  eng::GameObject& d = Addon(c, ship, "AddonD", "addon_d", 1.4f, {0, 1.3f, 0});
  p.Addon(addon::D).Object = &d;
  eng::GameObject& laser = Part(c, d, "Laser", {0, 0, 0});
  laser.AddComponent<LaserMove>(*c.data.laser);
  Area(laser, shapes.laser_half_extents, shapes.laser_offset);
  eng::GameObject& beamPicture = Part(c, laser, "Beam", {shapes.laser_offset.x, shapes.laser_offset.y, 0});
  beamPicture.transform().localScale = {2 * shapes.laser_half_extents.x, 2 * shapes.laser_half_extents.y, 1};
  Picture(beamPicture, "laser_beam", 1, kAddonOrder - 1);
  p.Laser = &laser;

  eng::GameObject& e = Addon(c, ship, "AddonE", "addon_e", 1.4f, {0, -1.3f, 0});
  p.Addon(addon::E).Object = &e;
  p.BackShotA = &Part(c, e, "BackShotA", {0, -0.7f, 0});

  // The satellite orbits: its holder sits on the unturned Player and is rotated to AngleF.
  eng::GameObject& f = Part(c, player, "AddonF", {0, 0, 0});
  f.SetActive(false);
  Picture(Part(c, f, "Satellite", {0, 3.6f, 0}), "addon_f", 1.3f, kAddonOrder);
  p.Addon(addon::F).Object = &f;
  p.MoblieShotA = &Part(c, f, "MoblieShotA", {0, 4.3f, 0});

  p.Addon(addon::G).Object = &Addon(c, player, "AddonG", "addon_g", 4.6f, {0, 0, 0});
  p.BulletG = c.empTemplate;

  p.Addon(addon::H).Object = &Addon(c, player, "AddonH", "addon_h", 1.3f, {0, -2.4f, 0}, false);
  eng::GameObject& magnet = Part(c, player, "Magnet", {0, 0, 0});
  Picture(magnet, "magnet_field", MagnetMove::kRangeAtScaleOne, kFieldOrder).tint = {1, 1, 1, 0.55f};
  magnet.AddComponent<MagnetMove>();
  auto& field = magnet.AddComponent<eng::Collider>();
  field.radius = MagnetMove::kRangeAtScaleOne / 2;
  field.layer = eng::Layer::Area;
  magnet.SetActive(false);
  p.Magnet = &magnet;

  eng::GameObject& i = Addon(c, ship, "AddonI", "addon_i", kShipSize, {0, 0, 0});
  p.Addon(addon::I).Object = &i;
  p.SideShotA = &Part(c, i, "SideShotA", {-1.7f, 0, 0});
  p.SideShotB = &Part(c, i, "SideShotB", {1.7f, 0, 0});

  Robot(c, player, "J", {-3, -3, 0}, p.Addon(addon::J).Object);
  Robot(c, player, "N", {3, -3, 0}, p.Addon(addon::N).Object);

  eng::GameObject& k = Addon(c, ship, "AddonK", "addon_k", 1.5f, {0, 1.0f, 0});
  auto& gun = k.AddComponent<ShootGunMove>();
  Area(k, shapes.shotgun_half_extents, shapes.shotgun_offset);
  c.shotgunSound = &Sound(k, "shotgun", 0.6f);
  gun.Sound = c.shotgunSound;
  eng::GameObject& blast = Part(c, k, "Blast", {shapes.shotgun_offset.x, shapes.shotgun_offset.y, 0});
  Picture(blast, "shotgun_blast", 2 * shapes.shotgun_half_extents.y, kAddonOrder + 1);
  eng::Animator& blastAnimator = AddAnimator(blast, "Idle", Hold(0));
  eng::AnimClip shot = OneShot(0.3f);
  shot.alpha = Curve({{0, 1}, {0.3f, 0}});
  shot.scale = Curve({{0, 0.6f}, {0.3f, 1.1f}});
  blastAnimator.states["ShootGun"] = shot;
  gun.ShootGun = &blastAnimator;
  p.Addon(addon::K).Object = &k;
}

void Skills(Context& c, eng::GameObject& player) {
  PlayerMove& p = *c.ship;
  eng::GameObject& barrier = Part(c, player, "Barrier", {0, 0, 0});
  Picture(barrier, "barrier", 5.5f, kBarrierOrder);
  eng::AnimClip up;
  up.duration = 1.2f;
  up.loop = true;
  up.alpha = Curve({{0, 0.7f}, {0.6f, 0.95f}, {1.2f, 0.7f}});
  eng::Animator& shield = AddAnimator(barrier, "Up", up);
  eng::AnimClip raise = OneShot(0.3f, {}, "Up");
  raise.scale = Curve({{0, 0.3f}, {0.3f, 1}});
  shield.states["Barrier_Act"] = raise;
  eng::AnimClip warn;
  warn.duration = 0.4f;
  warn.loop = true;
  warn.alpha = Curve({{0, 0.9f}, {0.2f, 0.15f}, {0.4f, 0.9f}});
  shield.states["Barrier_Warn"] = warn;
  barrier.SetActive(false);
  p.Barrier_Obj = &barrier;
  p.Barrier_Ani = &shield;

  eng::GameObject& flash = Part(c, player, "BigBang", {0, 0, 0});
  Picture(flash, "explosion", 70, kFlashOrder).tint = {1, 0.7f, 0.3f, 1};
  eng::Animator& bang = AddAnimator(flash, "Idle", Hold(0));
  eng::AnimClip act = OneShot(0.8f, {}, "Idle");
  act.alpha = Curve({{0, 0.9f}, {0.8f, 0}});
  act.scale = Curve({{0, 0.1f}, {0.8f, 1.2f}});
  bang.states["BigBang_Act"] = act;
  p.BigBang_Ani = &bang;

  c.bigBangSound = &Sound(player, "bigbang", 0.8f);
  c.barrierSound = &Sound(player, "barrier", 0.7f);
  p.BigBang_Sound = c.bigBangSound;
  p.Barrier_Sound = c.barrierSound;
}

// The warp flash on the Player object itself (the run controller and the warp play "Warp" there).
void WarpFlash(eng::GameObject& player) {
  Picture(player, "emp_wave", 6, kFlashOrder).tint = {0.55f, 0.95f, 1, 1};
  eng::Animator& animator = AddAnimator(player, "Idle", Hold(0));
  eng::AnimClip warp = OneShot(0.8f, {}, "Idle");
  warp.alpha = Curve({{0, 1}, {0.8f, 0}});
  warp.scale = Curve({{0, 0.5f}, {0.8f, 6}});
  animator.states["Warp"] = warp;
}

}  // namespace

void BuildShip(Context& c) {
  eng::GameObject& player = c.scene.CreateObject("Player", std::string(core::kTagPlayer));
  c.player = &player;
  c.ship = &player.AddComponent<PlayerMove>(*c.data.ship);
  PlayerMove& p = *c.ship;
  p.GM = c.run;
  p.CafeAddress = c.data.services.community_page;
  c.run->Player = &player;
  WarpFlash(player);

  eng::GameObject& ship = Part(c, player, "Ship", {0, 0, 0});
  ship.SetTag(std::string(core::kTagShip));
  auto& hull = ship.AddComponent<eng::Collider>();
  hull.radius = c.data.triggers.ship_radius;
  hull.layer = eng::Layer::Ship;
  Flame(ship);
  Picture(Part(c, ship, "Hull", {0, 0, 0}), "ship", kShipSize, kShipOrder).keepsWorldTextsOut = true;
  p.Ship = &ship;
  c.run->ShipAnimator = ship.GetComponent<eng::Animator>();
  p.ShootArea = &Part(c, ship, "ShootArea", {0, 1.6f, 0});
  c.basicSound = &Sound(ship, "basic_shot", 0.35f);
  p.BasicSound = c.basicSound;

  Addons(c, ship, player);
  Skills(c, player);
}

}  // namespace scene
