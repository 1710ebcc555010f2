// The world around the ship: which colliders meet, the scrolling star tiles, the planets on the
// distance axis and the two sounds that meteors and stars look up by tag.
#include "core/Tags.hpp"
#include "platform/Physics.hpp"
#include "platform/Render.hpp"
#include "run/GMMove.hpp"
#include "scene/BuildParts.hpp"
#include "state/Planets.hpp"

namespace scene {

namespace {

constexpr float kTileStep = 55;           // the tiles' spacing, and where they wrap
// A hair taller than the step, so that rounding to whole pixels never opens a gap in the strip.
constexpr core::Vec3 kTileScale{62, kTileStep * 1.004f, 1};
constexpr int kStripReach = 2;  // pictures above and below the strip's centre
constexpr int kBackgroundOrder = -100;
constexpr int kPlanetOrder = -50;

struct Planet {
  const char* name;
  const char* sprite;
  float size;
  bool spins;
  eng::Ref<eng::GameObject> GMMove::*field;
};
// Earth sits under the ship at the start; the others wait at their distances (state::kPlanets, in
// the same order).
constexpr Planet kPlanets[] = {
    {"Earth", "planet_earth", 26, true, &GMMove::Earth},
    {"Marse", "planet_mars", 16, true, &GMMove::Marse},
    {"Moons", "planet_moon", 11, true, &GMMove::Moons},
    {"Jupit", "planet_jupiter", 38, true, &GMMove::Jupit},
    {"Satur", "planet_saturn", 44, false, &GMMove::Satur},
    {"Uranu", "planet_uranus", 26, false, &GMMove::Uranu},
};
static_assert(std::size(kPlanets) == state::kPlanets.size());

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

  // The stars: one strip of the two tile pictures alternating edge to edge (they are painted to
  // continue into each other), riding on Space_0. Five pictures cover the view wherever the run
  // controller puts the tile between its wraps at ±55, and a wrap moves the strip by two pictures, which
  // looks the same. Space_1 scrolls beside it, as the run controller expects, and draws nothing: two
  // strips a step apart would drift apart by the rounding of each wrap and open a seam.
  for (int i = 0; i < 2; ++i) {
    eng::GameObject& tile = c.scene.CreateObject("Space_" + std::to_string(i));
    tile.transform().localPosition = {0, kTileStep * static_cast<float>(i), 0};
    (i == 0 ? c.run->Space_0 : c.run->Space_1) = &tile;
  }
  eng::GameObject& strip = *c.run->Space_0;
  for (int j = -kStripReach; j <= kStripReach; ++j) {
    const int picture = (j + 2 * kStripReach) % 2;
    eng::GameObject& part = c.scene.CreateObject("Space_0_" + std::to_string(j + kStripReach), "", &strip);
    auto& renderer = part.AddComponent<eng::SpriteRenderer>();
    renderer.sprite = eng::InternSprite("space_" + std::to_string(picture));
    renderer.order = kBackgroundOrder;
    part.transform().localScale = kTileScale;
    part.transform().localPosition = {0, kTileStep * static_cast<float>(j), 0};
  }

  for (const Planet& p : kPlanets) {
    eng::GameObject& planet = Picture(c.scene, p.name, p.sprite, p.size, kPlanetOrder);
    const float lightYears = state::kPlanets[static_cast<size_t>(&p - kPlanets)].lightYears;
    planet.transform().localPosition = {0, state::kUnitsPerLightYear * lightYears, 0};
    if (p.spins) planet.AddComponent<eng::Body>();
    c.run->*p.field = &planet;
  }

  c.boomSound = &Sound(c.scene.CreateObject("Finish", std::string(core::kTagFinish)), "explosion", 0.6f);
  c.starSound = &Sound(c.scene.CreateObject("StarSound", std::string(core::kTagStarSound)), "star", 0.6f);
}

}  // namespace scene
