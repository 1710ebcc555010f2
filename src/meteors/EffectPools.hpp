#pragma once
// The scene's smoke and floating-text pools, as the meteors, stars and weapons reach them: each pool
// puts itself here when it is created (eng::Scene::Shared<meteors::EffectPools>()). Empty until then.
#include "meteors/SmokePooling.hpp"
#include "meteors/TextPooling.hpp"
#include "platform/Ref.hpp"
#include "platform/Scene.hpp"

namespace meteors {

struct EffectPools {
  eng::Ref<SmokePooling> smoke;
  eng::Ref<TextPooling> texts;
};

inline SmokePooling* SmokeOf(const eng::Scene& scene) { return scene.Shared<EffectPools>().smoke.Get(); }
inline TextPooling* TextsOf(const eng::Scene& scene) { return scene.Shared<EffectPools>().texts.Get(); }

}  // namespace meteors
