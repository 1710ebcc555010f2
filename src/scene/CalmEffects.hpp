#pragma once
#include "platform/Animator.hpp"
#include "platform/Scene.hpp"

namespace scene {

// "Fewer flashes": the star-shower warning shows steadily instead of blinking, the barrier's last
// seconds dim instead of blinking, and the bursts of hits (explosions, smoke puffs of hits, the BigBang,
// the warp) are drawn faint. Every animator in the scene is changed, templates included, so copies
// made later follow; turning it off gives back the clips the scene was built with.
void UseFewerFlashes(eng::Scene& scene, bool fewer);

// The calm form of a flashing state's clip (unchanged for a state that does not flash).
eng::AnimClip CalmClip(std::string_view state, const eng::AnimClip& clip);

}  // namespace scene
