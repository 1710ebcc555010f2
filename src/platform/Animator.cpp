/*
 * Plays named clips and samples them for drawing. Advance first lets the parameter rules choose a
 * state, then moves the clock and handles looping or the end of the clip. The pose getters read
 * the current clip at that clock without changing it, and Play and Rebind reset both the clock and
 * the ended mark.
 */
#include "platform/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.hpp"

namespace eng {

float Evaluate(const AnimCurve& curve, float time, float fallback) {
  if (curve.empty()) return fallback;
  if (time <= curve.front().time) return curve.front().value;
  if (time >= curve.back().time) return curve.back().value;
  auto after = std::upper_bound(curve.begin(), curve.end(), time, [](float t, const AnimKey& key) { return t < key.time; });
  const AnimKey& b = *after;
  const AnimKey& a = *(after - 1);
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  return a.value + (b.value - a.value) * ((time - a.time) / span);
}

void Animator::Play(std::string_view state) {
  if (states.find(state) == states.end()) return;
  current_ = std::string(state);
  time_ = 0;
  ended_ = false;
}

void Animator::Rebind() {
  // An empty name makes CurrentState fall back to defaultState.
  current_.clear();
  time_ = 0;
  ended_ = false;
}

void Animator::SetFloat(std::string_view parameter, float value) {
  auto it = params_.find(parameter);
  if (it == params_.end()) params_.emplace(std::string(parameter), value);
  else it->second = value;
}

float Animator::GetFloat(std::string_view parameter) const {
  auto it = params_.find(parameter);
  return it == params_.end() ? 0 : it->second;
}

const std::string& Animator::CurrentState() const { return current_.empty() ? defaultState : current_; }

const AnimClip* Animator::Clip() const {
  auto it = states.find(CurrentState());
  return it == states.end() ? nullptr : &it->second;
}

float Animator::Scale() const {
  const AnimClip* clip = Clip();
  return clip == nullptr ? 1 : Evaluate(clip->scale, time_, 1);
}

float Animator::Alpha() const {
  const AnimClip* clip = Clip();
  return clip == nullptr ? 1 : Evaluate(clip->alpha, time_, 1);
}

core::Vec2 Animator::Offset() const {
  const AnimClip* clip = Clip();
  if (clip == nullptr) return {};
  return {Evaluate(clip->offsetX, time_, 0), Evaluate(clip->offsetY, time_, 0)};
}

float Animator::ExtraRotation() const {
  const AnimClip* clip = Clip();
  return clip == nullptr ? 0 : Evaluate(clip->rotation, time_, 0);
}

SpriteId Animator::Frame() const {
  const AnimClip* clip = Clip();
  if (clip == nullptr || clip->frames.empty()) return kNoSprite;
  const size_t count = clip->frames.size();
  if (clip->duration <= 0) return clip->frames.back();
  // With 4 frames over 2 s, time 1.1 gives 2.2 and so frame 2. Time 2 gives 4, which the line
  // below limits to 3, the last frame.
  const auto index = static_cast<size_t>(std::max(0.0f, std::floor(time_ / clip->duration * static_cast<float>(count))));
  return clip->frames[std::min(index, count - 1)];
}

void Animator::Advance(float dt) {
  if (!(dt > 0)) return;  // standing still at time scale 0

  // Parameter rules steer only between the default state and the rules' own states.
  const std::string& state = CurrentState();
  // A state outside this set, entered through Play or `next`, is not interrupted by parameters.
  const bool steerable = state == defaultState ||
                         std::any_of(rules.begin(), rules.end(), [&](const AnimRule& rule) { return rule.state == state; });
  if (steerable) {
    const std::string* wanted = &defaultState;
    for (const AnimRule& rule : rules) {
      // Rule order is priority. The value must exceed the threshold, equality is not enough, and a
      // rule naming an unknown state is passed over. A parameter never set reads as 0.
      if (GetFloat(rule.parameter) > rule.above && states.find(rule.state) != states.end()) {
        wanted = &rule.state;
        break;
      }
    }
    if (*wanted != state) {
      if (*wanted == defaultState) Rebind();
      else Play(*wanted);
    }
  }

  const AnimClip* clip = Clip();
  if (clip == nullptr) return;
  time_ += dt;
  if (clip->loop) {
    // Keeps the overshoot so the loop stays in time: with duration 0.5, a clock of 0.55 becomes
    // 0.05.
    if (clip->duration > 0) time_ = std::fmod(time_, clip->duration);
    else time_ = 0;
    return;
  }
  if (ended_ || time_ < clip->duration) return;
  // Holds the clock at the end so the getters keep drawing the last pose; the ended mark stops the
  // event from firing on every later frame.
  time_ = std::max(clip->duration, 0.0f);
  ended_ = true;
  // The event's method may itself play another state or rebind; then `next` does not apply.
  const std::string next = clip->next;
  if (!clip->endEvent.empty()) {
    // Only an unset target means the animator's own object. A target that was set but no longer
    // resolves drops the event, and `next` still applies.
    GameObject* target = eventTarget.Unset() ? &gameObject() : eventTarget.Get();
    if (target != nullptr) target->Invoke(clip->endEvent);
  }
  if (ended_ && !next.empty()) Play(next);
}

}  // namespace eng
