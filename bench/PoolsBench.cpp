// A frame of one fixed step with full meteor and projectile pools: every meteor closing in on the ship,
// every projectile flying out and hitting, the pools topped up after each step as the spawns and the
// guns would, smoke puffs and explosions ending with their animations. Arguments: meteors, projectiles,
// and the share of exploding shots in percent (the rest are straight and homing in equal parts).
// The bare baseline steps the same number of bodies and triggers with no behaviours on them, so the
// ratio of the two is the cost of the game's own per-step work.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "../tests/meteors/MeteorScene.hpp"

namespace {

using meteors_test::MeteorScene;

// The pools' behaviours, gathered once so that counting the free copies costs the benchmark little.
struct Copies {
  std::vector<const MobMove*> meteors;
  std::vector<const BulletMove*> projectiles;
  explicit Copies(MeteorScene& m) {
    for (const auto& slot : m.mobs->Mobs) meteors.push_back(slot->GetComponent<MobMove>());
    for (const auto& slot : m.bullets->Bullets) projectiles.push_back(slot->GetComponent<BulletMove>());
  }
};

template <class T>
int Free(const std::vector<const T*>& copies) {
  int n = 0;
  for (const T* copy : copies) n += copy->Using ? 0 : 1;
  return n;
}

// What the spawn schedule and the guns would ask for to keep both pools full.
void TopUp(MeteorScene& m, const Copies& copies, int explodingPercent) {
  eng::Random& random = m.services.random;
  for (int i = Free(copies.meteors); i > 0; --i) m.mobs->MakeMob(0, random.RangeInt(0, meteors_test::kLevels));
  for (int i = Free(copies.projectiles); i > 0; --i) {
    const int32_t mov = random.RangeInt(0, 100) < explodingPercent ? 2 : random.RangeInt(0, 2);
    m.bullets->MakeBullet(mov, 1, 1, 40, random.RangeFloat(0, 360), 0, mov, 0, 0, {}, 0, 0);
  }
}

void BM_FixedStepFullPools(benchmark::State& state) {
  const int meteors = static_cast<int>(state.range(0));
  const int projectiles = static_cast<int>(state.range(1));
  const int explodingPercent = static_cast<int>(state.range(2));
  meteors_test::PoolSizes sizes;
  sizes.mobs = meteors;
  sizes.bullets = projectiles;
  sizes.smokes = 256;  // every projectile's end and every kill shows a puff of half a second
  sizes.texts = 64;
  MeteorScene m(sizes);
  m.gm->State().run.LightYear = 40;
  m.mobs->Mob_HPa[0] = 3;  // a few hits each, so meteors keep dying and coming back
  const Copies copies(m);
  TopUp(m, copies, explodingPercent);
  const uint64_t firstStep = m.s().FixedStepCount();
  for (auto _ : state) {
    m.s().Frame(eng::Scene::kFixedStep);
    TopUp(m, copies, explodingPercent);
  }
  state.counters["steps/frame"] = benchmark::Counter(
      static_cast<double>(m.s().FixedStepCount() - firstStep) / static_cast<double>(state.iterations()));
  state.counters["kills/step"] = benchmark::Counter(static_cast<double>(m.player->State().wallet.KillStones) /
                                                    static_cast<double>(state.iterations()));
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

BENCHMARK(BM_FixedStepFullPools)
    ->Args({100, 50, 10})
    ->Args({300, 200, 10})
    ->Args({600, 400, 10})
    ->Args({1200, 800, 10})
    ->Args({300, 200, 34})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixedStepBareBodies)
    ->Args({100, 50})
    ->Args({300, 200})
    ->Args({600, 400})
    ->Args({1200, 800})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
