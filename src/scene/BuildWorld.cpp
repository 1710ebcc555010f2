// The world around the ship: which colliders meet, the scrolling star tiles, the planets on the
// distance axis and the two sounds that meteors and stars look up by tag.
#include "core/Tags.hpp"
#include "platform/Physics.hpp"
#include "platform/Render.hpp"
#include "run/GMMove.hpp"
#include "scene/BuildParts.hpp"

namespace scene {

namespace {

constexpr float kUnitsPerLightYear = 50;  // where the run controller puts the planets
constexpr float kTileStep = 55;           // the tiles' spacing, and where they wrap
constexpr core::Vec3 kTileScale{62, 110, 1};
constexpr int kBackgroundOrder = -100;
constexpr int kPlanetOrder = -50;

struct Planet {
  const char* name;
  const char* sprite;
  float lightYears;
  float size;
  bool spins;
  eng::Ref<eng::GameObject> GMMove::*field;
};
// Earth sits under the ship at the start; the others wait at their distances.
constexpr Planet kPlanets[] = {
    {"Earth", "planet_earth", 0, 26, true, &GMMove::Earth},
    {"Marse", "planet_mars", 70, 16, true, &GMMove::Marse},
    {"Moons", "planet_moon", 40, 11, true, &GMMove::Moons},
    {"Jupit", "planet_jupiter", 120, 38, true, &GMMove::Jupit},
    {"Satur", "planet_saturn", 225, 44, false, &GMMove::Satur},
    {"Uranu", "planet_uranus", 400, 26, false, &GMMove::Uranu},
};

eng::GameObject& Picture(eng::Scene& scene, std::string name, std::string_view sprite, float size,
                         int order) {
  eng::GameObject& object = scene.CreateObject(std::move(name));
  auto& renderer = object.AddComponent<eng::SpriteRenderer>();
  renderer.sprite = eng::InternSprite(sprite);
  renderer.size = size;
  renderer.order = order;
  return object;
}

eng::AudioSource& Sound(eng::GameObject& object, std::string clip, float volume) {
  auto& source = object.AddComponent<eng::AudioSource>();
  source.clip = std::move(clip);
  source.volume = volume;
  return source;
}

}  // namespace

void BuildWorld(Context& c) {
  using eng::Layer;
  c.scene.SetLayersInteract(Layer::Ship, Layer::Mob, true);
  c.scene.SetLayersInteract(Layer::Ship, Layer::Star, true);
  c.scene.SetLayersInteract(Layer::Projectile, Layer::Mob, true);
  c.scene.SetLayersInteract(Layer::Area, Layer::Mob, true);

  for (int i = 0; i < 2; ++i) {
    std::string name = "Space_" + std::to_string(i);
    eng::GameObject& tile = Picture(c.scene, name, "space_" + std::to_string(i), 1, kBackgroundOrder);
    tile.transform().localScale = kTileScale;
    tile.transform().localPosition = {0, kTileStep * static_cast<float>(i), 0};
    (i == 0 ? c.run->Space_0 : c.run->Space_1) = &tile;
  }

  for (const Planet& p : kPlanets) {
    eng::GameObject& planet = Picture(c.scene, p.name, p.sprite, p.size, kPlanetOrder);
    planet.transform().localPosition = {0, kUnitsPerLightYear * p.lightYears, 0};
    if (p.spins) planet.AddComponent<eng::Body>();
    c.run->*p.field = &planet;
  }

  c.boomSound = &Sound(c.scene.CreateObject("Finish", std::string(core::kTagFinish)), "explosion", 0.6f);
  c.starSound = &Sound(c.scene.CreateObject("StarSound", std::string(core::kTagStarSound)), "star", 0.6f);
}

}  // namespace scene
