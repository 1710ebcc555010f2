// The fixed step at growing numbers of moving trigger bodies, beside a bare loop that only moves the same
// points: per-object cost that grows with N shows as a rising "per_object" and "x_bare".
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/Physics.hpp"
#include "platform/Scene.hpp"

// Counts heap allocations, so that a fixed step that allocates shows in "allocs_per_step".
namespace {
std::atomic<uint64_t> gAllocations{0};
}
// GCC pairs the replaced operators with malloc and free after inlining and wrongly calls them mismatched.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
uint64_t BenchAllocations() { return gAllocations.load(std::memory_order_relaxed); }

namespace {

using core::Vec3;

// At 700 bodies the meteors appear 50 units out, as in play; the field grows with √N so that the
// density, and so the work per object, stays the same.
float RingRadius(int bodies) { return 50.0f * std::sqrt(static_cast<float>(bodies) / 700.0f); }

uint32_t NextRandom(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}
float Unit(uint32_t& state) { return static_cast<float>(NextRandom(state)) / static_cast<float>(1u << 24); }

Vec3 Direction(float turns) {
  const double angle = static_cast<double>(turns) * 6.283185307179586;
  return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)), 0};
}

// A meteor closing in on the centre; back on the ring when it arrives.
class BenchMeteor : public eng::BehaviourOf<BenchMeteor> {
 public:
  static constexpr std::string_view kTypeName = "BenchMeteor";
  eng::Body* body = nullptr;
  float ring = 40;
  uint32_t seed = 1;

  void Respawn() {
    const Vec3 direction = Direction(Unit(seed));
    gameObject().transform().SetPosition(direction * ring);
    body->velocity = direction * -(3 + 5 * Unit(seed));
  }
  void OnFixedStep() override {
    if (gameObject().transform().Position().SqrMagnitude() < 4) Respawn();
  }
};

// A projectile flying out from the centre; back to the centre when it leaves the field.
class BenchProjectile : public eng::BehaviourOf<BenchProjectile> {
 public:
  static constexpr std::string_view kTypeName = "BenchProjectile";
  eng::Body* body = nullptr;
  float ring = 40;
  uint32_t seed = 1;

  void Relaunch(float along) {
    const Vec3 direction = Direction(Unit(seed));
    gameObject().transform().SetPosition(direction * along);
    body->velocity = direction * 30.0f;
  }
  void OnFixedStep() override {
    if (gameObject().transform().Position().SqrMagnitude() > ring * ring) Relaunch(0);
  }
};

class Field {
 public:
  explicit Field(int bodies) : scene_(services_) {
    scene_.SetLayersInteract(eng::Layer::Mob, eng::Layer::Projectile, true);
    scene_.SetLayersInteract(eng::Layer::Mob, eng::Layer::Ship, true);
    scene_.SetLayersInteract(eng::Layer::Mob, eng::Layer::Area, true);
    const float ring = RingRadius(bodies);
    AddArea("Ship", eng::Layer::Ship, eng::Collider::Shape::Circle, {1.5f, 1.5f}, 0);
    AddArea("Field", eng::Layer::Area, eng::Collider::Shape::Circle, {6.5f, 6.5f}, 0);
    AddArea("Laser", eng::Layer::Area, eng::Collider::Shape::Box, {0.5f, 20}, 30);
    AddArea("ShotGun", eng::Layer::Area, eng::Collider::Shape::Box, {3, 5}, -60);

    eng::GameObject& mobPool = scene_.CreateObject("MobPool");
    eng::GameObject& bulletPool = scene_.CreateObject("BulletPool");
    const int meteors = bodies * 5 / 7;
    uint32_t seed = 12345;
    for (int i = 0; i < bodies; ++i) {
      const bool meteor = i < meteors;
      eng::GameObject& object = scene_.CreateObject(meteor ? "Mob" : "Bullet", meteor ? "Mob" : "", meteor ? &mobPool : &bulletPool);
      auto& body = object.AddComponent<eng::Body>();
      auto& collider = object.AddComponent<eng::Collider>();
      if (meteor) {
        collider.layer = eng::Layer::Mob;
        collider.radius = 0.5f + Unit(seed);
        body.angularVelocity = 90 * (Unit(seed) - 0.5f);
        auto& move = object.AddComponent<BenchMeteor>();
        move.body = &body;
        move.ring = ring;
        move.seed = NextRandom(seed);
        move.Respawn();
        object.transform().SetPosition(object.transform().Position() * std::sqrt(Unit(seed)));  // spread over the disc
      } else {
        collider.layer = eng::Layer::Projectile;
        collider.radius = 0.25f;
        auto& move = object.AddComponent<BenchProjectile>();
        move.body = &body;
        move.ring = ring;
        move.seed = NextRandom(seed);
        move.Relaunch(ring * Unit(seed));
      }
    }
    scene_.Awake();
    for (int i = 0; i < 200; ++i) scene_.FixedStep();  // into the steady state, buffers grown
  }
  void Step() { scene_.FixedStep(); }

 private:
  void AddArea(const char* name, eng::Layer layer, eng::Collider::Shape shape, core::Vec2 size, float rotation) {
    eng::GameObject& object = scene_.CreateObject(name);
    object.transform().localRotation = rotation;
    auto& collider = object.AddComponent<eng::Collider>();
    collider.layer = layer;
    collider.shape = shape;
    collider.radius = size.x;
    collider.halfExtents = size;
  }

  eng::Services services_;
  eng::Scene scene_;
};

// The least a step can cost: move N points by their velocities.
struct BarePoints {
  explicit BarePoints(int n) : positions(static_cast<size_t>(n)), velocities(static_cast<size_t>(n)) {
    uint32_t seed = 99;
    for (auto& v : velocities) v = Direction(Unit(seed)) * 5.0f;
  }
  void Step() {
    for (size_t i = 0; i < positions.size(); ++i) positions[i] += velocities[i] * eng::Scene::kFixedStep;
    benchmark::DoNotOptimize(positions.data());
  }
  std::vector<Vec3> positions, velocities;
};

template <class Work>
double SecondsPerStep(Work& work, int steps) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < steps; ++i) work.Step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / steps;
}

void BM_FixedStep(benchmark::State& state) {
  const int bodies = static_cast<int>(state.range(0));
  Field field(bodies);
  const uint64_t allocationsBefore = gAllocations.load();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) field.Step();
  const double stepSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(state.iterations());
  const double allocations = static_cast<double>(gAllocations.load() - allocationsBefore);

  BarePoints bare(bodies);
  const double bareSeconds = SecondsPerStep(bare, std::max(1, 2'000'000 / bodies));
  state.counters["per_object"] = benchmark::Counter(bodies, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["x_bare"] = stepSeconds / bareSeconds;
  state.counters["allocs_per_step"] = allocations / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FixedStep)->Arg(100)->Arg(700)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The goal in one figure: the per-object cost of a step at 10,000 objects over that at 100 (at most 2).
void BM_FixedStep_Growth(benchmark::State& state) {
  Field small(100), large(10000);
  double smallSeconds = 0, largeSeconds = 0;
  for (auto _ : state) {
    smallSeconds += SecondsPerStep(small, 100);
    largeSeconds += SecondsPerStep(large, 1);
  }
  const double perObjectSmall = smallSeconds / 100, perObjectLarge = largeSeconds / 10000;
  state.counters["per_object_100_ns"] = perObjectSmall * 1e9 / static_cast<double>(state.iterations());
  state.counters["per_object_10000_ns"] = perObjectLarge * 1e9 / static_cast<double>(state.iterations());
  state.counters["ratio_10000_to_100"] = perObjectLarge / perObjectSmall;
}
BENCHMARK(BM_FixedStep_Growth)->Unit(benchmark::kMillisecond);

void BM_BareMove(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  BarePoints bare(points);
  for (auto _ : state) bare.Step();
  state.counters["per_object"] = benchmark::Counter(points, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareMove)->Arg(100)->Arg(700)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
