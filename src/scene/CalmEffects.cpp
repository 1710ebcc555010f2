#include "scene/CalmEffects.hpp"

#include <algorithm>
#include <string>

namespace scene {

namespace {

enum class Calm { Steady, Faint };
struct FlashingState {
  std::string_view state;
  Calm calm;
  float alpha;  // Steady: the alpha held; Faint: the factor on the clip's alpha
};
constexpr FlashingState kFlashing[] = {
    {"Warn_Warn", Calm::Steady, 1},        // the star-shower warning
    {"Barrier_Warn", Calm::Steady, 0.5f},  // the barrier running out
    {"Burst", Calm::Faint, 0.35f},         // explosions
    {"Puff", Calm::Faint, 0.5f},           // smoke where a hit lands
    {"BigBang_Act", Calm::Faint, 0.3f},   {"Warp", Calm::Faint, 0.3f},
};
// Where the scene's own clip waits while the calm one plays.
constexpr std::string_view kBuiltSuffix = ":built";
// A steady one-shot still fades in and out, over this long, rather than popping.
constexpr float kSteadyFade = 0.3f;

const FlashingState* Flashing(std::string_view state) {
  for (const FlashingState& f : kFlashing)
    if (f.state == state) return &f;
  return nullptr;
}

}  // namespace

eng::AnimClip CalmClip(std::string_view state, const eng::AnimClip& clip) {
  const FlashingState* flashing = Flashing(state);
  if (!flashing) return clip;
  eng::AnimClip calm = clip;
  if (flashing->calm == Calm::Faint) {
    if (calm.alpha.empty()) calm.alpha = {{0, 1}};
    for (eng::AnimKey& key : calm.alpha) key.value *= flashing->alpha;
    return calm;
  }
  const float a = flashing->alpha, d = clip.duration, fade = std::min(kSteadyFade, d / 2);
  calm.alpha = clip.loop ? eng::AnimCurve{{0, a}} : eng::AnimCurve{{0, 0}, {fade, a}, {d - fade, a}, {d, 0}};
  return calm;
}

void UseFewerFlashes(eng::Scene& scene, bool fewer) {
  for (eng::GameObject* object : scene.ObjectsInCreationOrder()) {
    auto* animator = object->GetComponent<eng::Animator>();
    if (!animator) continue;
    for (const FlashingState& f : kFlashing) {
      auto shown = animator->states.find(f.state);
      if (shown == animator->states.end()) continue;
      const std::string built = std::string(f.state) + std::string(kBuiltSuffix);
      auto kept = animator->states.find(built);
      if (fewer && kept == animator->states.end()) {
        eng::AnimClip calm = CalmClip(f.state, shown->second);
        animator->states.emplace(built, std::move(shown->second));
        shown->second = std::move(calm);
      } else if (!fewer && kept != animator->states.end()) {
        shown->second = std::move(kept->second);
        animator->states.erase(kept);
      }
    }
    animator->StatesChanged();
  }
}

}  // namespace scene
