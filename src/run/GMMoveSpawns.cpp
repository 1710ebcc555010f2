// The spawn schedule of a live step: ordinary meteors by distance band, the boss, UFO and pirate copies,
// and the star shower.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/Rules.hpp"
#include "meteors/MobPooling.hpp"
#include "meteors/StarPooling.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "run/GMMove.hpp"

namespace {

// A distance band of the ordinary meteors: up to `upTo` light-years it spawns kind `num`, with the level
// range growing by one every `step` light-years above `from`.
struct Band {
  float upTo;
  int32_t num;
  float from;
  float step;
};
constexpr std::array<Band, 17> kBands{{
    {40, 0, 0, 5},         {80, 1, 40, 5},        {160, 2, 80, 5},       {240, 3, 160, 5},
    {320, 4, 240, 5},      {400, 5, 320, 5},      {480, 6, 400, 5},      {600, 7, 480, 10},
    {720, 8, 600, 10},     {840, 9, 720, 10},     {960, 10, 840, 10},    {1080, 11, 960, 10},
    {1200, 12, 1080, 10},  {1320, 13, 1200, 10},  {1440, 14, 1320, 10},  {1680, 15, 1440, 20},
    {1920, 16, 1680, 20},
}};
constexpr int32_t kRequestsPerSpawn = 7;  // every band after the first
constexpr float kMaxLevelRange = 7;

constexpr float kMinSpawnInterval = 0.5f, kMaxSpawnInterval = 2;
constexpr float kLightYearsPerSecondLess = 15;  // the spawn interval shrinks by 1 s per 15 light-years

// A rare kind copied from templates: spawned from `from` light-years on (strictly above when `strict`),
// the template index growing by one every 10 light-years up to `lastIndex`.
struct RareKind {
  float from;
  bool strict;
  float lastIndex;
};
constexpr RareKind kBoss{5, false, 3};
constexpr RareKind kUFO{40, true, 6};
constexpr RareKind kPirate{60, true, 6};

constexpr float kStarWarning = 3;       // seconds from the warning to the shower
constexpr int32_t kStarsMin = 10, kStarsEnd = 21;

// One rare kind's timer; on expiry a template copy at the run controller's position.
void SpawnRare(GMMove& gm, float& cur, float max, const RareKind& kind,
               const std::vector<eng::Ref<eng::GameObject>>& templates) {
  if (!core::CountDown(cur, max, gm.scene().DeltaTime())) return;
  const float distance = gm.State().run.LightYear;
  if (kind.strict ? !(distance > kind.from) : !(distance >= kind.from)) return;
  const float band = core::Clampf((distance - kind.from) / 10, 0, kind.lastIndex);
  const auto index = static_cast<size_t>(std::floor(band));
  if (index >= templates.size() || !templates[index]) return;
  gm.scene().Instantiate(*templates[index], gm.gameObject().transform().Position(), 0);
}

}  // namespace

void GMMove::SpawnStep() {
  const float dt = scene().DeltaTime();
  const float interval = core::Clampf(CoolMax - State().run.LightYear / kLightYearsPerSecondLess,
                                      kMinSpawnInterval, kMaxSpawnInterval);
  if (core::CountDown(CoolCur, interval, dt)) SpawnMeteors();

  SpawnRare(*this, BossCur, BossMax, kBoss, Boss);
  SpawnRare(*this, UFOCur, UFOMax, kUFO, UFOs);
  SpawnRare(*this, PirateCur, PirateMax, kPirate, Pirates);

  if (core::CountDown(State().run.StarCur, StarMax, dt) && State().run.LightYear > state::kStarShowersFrom) {
    StarStr = kStarWarning;
    if (StarAni) {
      StarAni->Rebind();
      StarAni->Play("Warn_Warn");
    }
  }
  if (StarStr > 0) {
    StarStr -= dt;
    if (StarStr <= 0) {
      const int32_t stars = scene().services().random.RangeInt(kStarsMin, kStarsEnd);
      if (auto* pool = gameObject().GetComponent<StarPooling>())
        for (int32_t i = 0; i < stars; ++i) pool->MakeStar(0, 0);
    }
  }
}

void GMMove::SpawnMeteors() {
  auto* pool = gameObject().GetComponent<MobPooling>();
  if (pool == nullptr) return;
  for (size_t b = 0; b < kBands.size(); ++b) {
    const Band& band = kBands[b];
    if (!(State().run.LightYear <= band.upTo)) continue;
    const float x = (State().run.LightYear - band.from) / band.step;
    const auto levels = static_cast<int32_t>(std::floor(core::Clampf(x + 1, 1, kMaxLevelRange)));
    const int32_t requests = b == 0 ? levels : kRequestsPerSpawn;  // near Earth the count grows too
    for (int32_t i = 0; i < requests; ++i)
      pool->MakeMob(band.num, scene().services().random.RangeInt(0, levels));
    return;
  }
  // Beyond the last band no ordinary meteors come.
}
