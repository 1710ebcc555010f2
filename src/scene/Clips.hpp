#pragma once
#include <initializer_list>
#include <string>

#include "platform/Animator.hpp"

namespace scene {

// Animation clips of the scene, built from a few key values.
eng::AnimCurve Curve(std::initializer_list<eng::AnimKey> keys);
// A looping state that holds a constant alpha (0 hides what the animator draws).
eng::AnimClip Hold(float alpha);
// A one-shot clip of `seconds` that calls `endEvent` when it has played (empty: none), then moves to
// `next` (empty: stays on its last pose).
eng::AnimClip OneShot(float seconds, std::string endEvent = {}, std::string next = {});
// Adds an animator whose default state is `defaultState` with the clip `idle`.
eng::Animator& AddAnimator(eng::GameObject& object, std::string defaultState, eng::AnimClip idle);

}  // namespace scene
