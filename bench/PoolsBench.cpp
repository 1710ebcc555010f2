// The fixed step with full meteor and projectile pools: every meteor closing in on the ship, every
// projectile flying out and hitting, the pools topped up after each step as the spawns and the guns
// would. The bare baseline moves the same number of bodies and triggers with no behaviours on them,
// so the ratio of the two is the cost of the game's own per-step work.
#include <benchmark/benchmark.h>

#include <cmath>

#include "../tests/meteors/MeteorScene.hpp"

namespace {

using meteors_test::MeteorScene;

void TopUp(MeteorScene& m, int meteors, int projectiles) {
  eng::Random& random = m.services.random;
  for (int i = static_cast<int>(m.InUse<MobMove>(m.mobs->Mobs).size()); i < meteors; ++i) {
    m.mobs->MakeMob(0, random.RangeInt(0, meteors_test::kLevels));
  }
  for (int i = static_cast<int>(m.InUse<BulletMove>(m.bullets->Bullets).size()); i < projectiles; ++i) {
    m.bullets->MakeBullet(0, 1, 1, 40, random.RangeFloat(0, 360), 0, random.RangeInt(0, 3), 0, 0, {}, 0, 0);
  }
}

void BM_FixedStepFullPools(benchmark::State& state) {
  const int meteors = static_cast<int>(state.range(0));
  const int projectiles = static_cast<int>(state.range(1));
  meteors_test::PoolSizes sizes;
  sizes.mobs = meteors;
  sizes.bullets = projectiles;
  sizes.smokes = 128;
  sizes.texts = 128;
  MeteorScene m(sizes);
  m.gm->LightYear = 40;
  m.mobs->Mob_HPa[0] = 3;  // a few hits each, so meteors keep dying and coming back
  TopUp(m, meteors, projectiles);
  for (auto _ : state) {
    m.Step();
    TopUp(m, meteors, projectiles);
  }
  state.counters["kills/step"] =
      benchmark::Counter(static_cast<double>(m.player->KillStones) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * (meteors + projectiles));
}

// The same numbers of bodies and triggers with no behaviours, spread over the same ring and creeping so
// slowly that the overlaps stay as they are for the whole run.
void BM_FixedStepBareBodies(benchmark::State& state) {
  const int meteors = static_cast<int>(state.range(0));
  const int projectiles = static_cast<int>(state.range(1));
  eng::PrefStore prefs;
  eng::RecordingAudio audio;
  eng::RecordingOs os;
  eng::Services services;
  services.prefs = &prefs;
  services.audio = &audio;
  services.os = &os;
  eng::Scene scene(services);
  scene.SetLayersInteract(eng::Layer::Mob, eng::Layer::Ship, true);
  scene.SetLayersInteract(eng::Layer::Projectile, eng::Layer::Mob, true);
  scene.CreateObject("Ship", "Ship").AddComponent<eng::Collider>().layer = eng::Layer::Ship;
  auto add = [&](eng::Layer layer, float radius) {
    eng::GameObject& o = scene.CreateObject("Body", layer == eng::Layer::Mob ? "Mob" : "");
    const float angle = services.random.RangeFloat(0, 6.2831853f);
    const core::Vec3 out(std::cos(angle), std::sin(angle), 0);
    o.transform().SetPosition(out * services.random.RangeFloat(2, 50));
    o.AddComponent<eng::Body>().velocity = out * 1e-4f;
    auto& c = o.AddComponent<eng::Collider>();
    c.layer = layer;
    c.radius = radius;
  };
  for (int i = 0; i < meteors; ++i) add(eng::Layer::Mob, 0.5f);
  for (int i = 0; i < projectiles; ++i) add(eng::Layer::Projectile, 0.3f);
  scene.Awake();
  for (auto _ : state) scene.FixedStep();
  state.SetItemsProcessed(state.iterations() * (meteors + projectiles));
}

void Loads(benchmark::internal::Benchmark* b) {
  b->Args({100, 50})->Args({300, 200})->Args({600, 400})->Args({1200, 800})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_FixedStepFullPools)->Apply(Loads);
BENCHMARK(BM_FixedStepBareBodies)->Apply(Loads);

}  // namespace
