/*
 * Builds clips as plain values; AddAnimator files one under the default state's name, and callers
 * add further states.
 */
#include "scene/Clips.hpp"

#include "platform/GameObject.hpp"

namespace scene {

eng::AnimCurve Curve(std::initializer_list<eng::AnimKey> keys) {
  return eng::AnimCurve(keys);
}

eng::AnimClip Hold(float alpha) {
  eng::AnimClip clip;
  clip.duration = 1;
  clip.loop = true;
  clip.alpha = Curve({{0, alpha}});
  return clip;
}

// Leaves the curves unset; callers key them from 0 to `seconds`.
eng::AnimClip OneShot(float seconds, std::string endEvent, std::string next) {
  eng::AnimClip clip;
  clip.duration = seconds;
  clip.loop = false;
  clip.endEvent = std::move(endEvent);
  clip.next = std::move(next);
  return clip;
}

eng::Animator& AddAnimator(eng::GameObject& object, std::string defaultState, eng::AnimClip idle) {
  auto& animator = object.AddComponent<eng::Animator>();
  // Copies the name as key before the next line moves it away; the order matters.
  animator.states[defaultState] = std::move(idle);
  animator.defaultState = std::move(defaultState);
  return animator;
}

}  // namespace scene
