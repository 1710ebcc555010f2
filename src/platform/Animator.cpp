/*
 * Plays named clips and gives the pose to draw at the current time. Advance first lets the
 * parameter rules pick the state, then moves the time and, when a clip that does not loop ends,
 * fires its event and goes on to the next state. Clips and rules found by name are kept in
 * resolved_, which Clip and FindRules refresh when a size changes.
 */
#include "platform/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.hpp"

namespace eng {

// The keys must be in ascending time. Outside them the first or last value holds. Keys (0, 1) and
// (2, 3) at time 0.5 give 1 + 2 × 0.25 = 1.5.
float Evaluate(const AnimCurve& curve, float time, float fallback) {
  if (curve.empty()) return fallback;
  if (time <= curve.front().time) return curve.front().value;
  if (time >= curve.back().time) return curve.back().value;
  // The two returns above leave a time strictly inside the curve, so there is a key on both sides.
  auto after = std::upper_bound(curve.begin(), curve.end(), time, [](float t, const AnimKey& key) { return t < key.time; });
  const AnimKey& b = *after;
  const AnimKey& a = *(after - 1);
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  return a.value + (b.value - a.value) * ((time - a.time) / span);
}

void Animator::Play(std::string_view state) {
  auto it = states.find(state);
  if (it == states.end()) return;
  current_ = std::string(state);
  time_ = 0;
  ended_ = false;
  resolved_.stateFound = true;
  resolved_.clip = &it->second;
  resolved_.isDefault = current_ == defaultState;
}

void Animator::Rebind() {
  current_.clear();
  time_ = 0;
  ended_ = false;
  // The kept clip belongs to the state just left; this makes Clip look up the default one.
  resolved_.stateFound = false;
}

size_t Animator::Parameter(std::string_view name) {
  for (size_t i = 0; i < params_.size(); ++i)
    if (params_[i].first == name) return i;
  params_.emplace_back(std::string(name), 0.0f);  // unset reads as 0
  return params_.size() - 1;
}

void Animator::SetFloat(std::string_view parameter, float value) { params_[Parameter(parameter)].second = value; }

float Animator::GetFloat(std::string_view parameter) const {
  for (const auto& [name, value] : params_)
    if (name == parameter) return value;
  return 0;
}

const std::string& Animator::CurrentState() const { return current_.empty() ? defaultState : current_; }

const AnimClip* Animator::Clip() const {
  if (!resolved_.stateFound || resolved_.statesSize != states.size()) {
    auto it = states.find(CurrentState());
    resolved_.clip = it == states.end() ? nullptr : &it->second;
    resolved_.isDefault = current_.empty() || current_ == defaultState;
    resolved_.stateFound = true;
    // The rules' clip pointers were found in the earlier set of states, so a new size discards
    // them too. This must come before statesSize is updated.
    resolved_.rulesFound = resolved_.rulesFound && resolved_.statesSize == states.size();
    resolved_.statesSize = states.size();
  }
  return resolved_.clip;
}

void Animator::FindRules() {
  Clip();  // the current state's, and the size of `states` they are found for
  if (resolved_.rulesFound && resolved_.rulesSize == rules.size()) return;
  resolved_.rules.clear();
  for (const AnimRule& rule : rules) {
    auto it = states.find(rule.state);
    // Parameter adds a name that was never set, so each rule gets an index, and params_ only
    // grows, so the index stays valid.
    resolved_.rules.push_back({Parameter(rule.parameter), it == states.end() ? nullptr : &it->second,
                               rule.state == defaultState});
  }
  resolved_.rulesSize = rules.size();
  resolved_.rulesFound = true;
}

// Scale and alpha multiply, so 1 stands in for a missing clip or curve; offset and rotation add,
// so theirs is 0.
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
  // Four frames over 2 seconds at time 0.9 give 1.8, so frame 1. At the very end the index would
  // be 4, which the next line holds to the last frame.
  const auto index = static_cast<size_t>(std::max(0.0f, std::floor(time_ / clip->duration * static_cast<float>(count))));
  return clip->frames[std::min(index, count - 1)];
}

void Animator::Advance(float dt) {
  if (!(dt > 0)) return;  // standing still at time scale 0

  if (!rules.empty()) {
    FindRules();
    if (Clip() != nullptr) SteerByRules();
    else SteerByNames();
  }

  // Asked for again because the rules may just have switched state; the new clip then takes this
  // dt from time 0.
  const AnimClip* clip = Clip();
  if (clip == nullptr) return;
  time_ += dt;
  if (clip->loop) {
    // The remainder carries over, so a loop keeps its pace: duration 0.5 at time 1.2 goes on from
    // 0.2.
    if (clip->duration > 0) time_ = std::fmod(time_, clip->duration);
    else time_ = 0;
    return;
  }
  if (ended_ || time_ < clip->duration) return;
  time_ = std::max(clip->duration, 0.0f);
  // Set before the event runs, because Play and Rebind clear it; the last line of this method
  // tells by that whether the event changed the state.
  ended_ = true;
  // The event's method may itself play another state or rebind; then `next` does not apply.
  const std::string next = clip->next;
  if (!clip->endEvent.empty()) {
    // Only a target that was never set falls back to the own object; one that is set but gives
    // null gets no call.
    GameObject* target = eventTarget.Unset() ? &gameObject() : eventTarget.Get();
    if (target != nullptr) target->Invoke(clip->endEvent);
  }
  if (ended_ && !next.empty()) Play(next);
}

}  // namespace eng

namespace eng {

// Parameter rules steer only between the default state and the rules' own states. An existing state is
// one clip, so the clips found for the names tell the states apart.
void Animator::SteerByRules() {
  const AnimClip* current = resolved_.clip;
  const auto& found = resolved_.rules;
  const bool steerable = resolved_.isDefault ||
                         std::any_of(found.begin(), found.end(), [&](const Resolved::Rule& r) { return r.clip == current; });
  if (!steerable) return;
  // The first match wins, so for one parameter the higher threshold must come first: with 0.3
  // ahead of 0.8, a value of 0.9 would stop at 0.3.
  for (size_t i = 0; i < rules.size(); ++i) {
    const Resolved::Rule& r = found[i];
    if (params_[r.parameter].second > rules[i].above && r.clip != nullptr) {
      // Already playing: returning here keeps the clip from restarting on every frame.
      if (r.clip == current) return;
      if (r.isDefault) Rebind();
      else Play(rules[i].state);
      return;
    }
  }
  if (!resolved_.isDefault) Rebind();
}

// The same by the names, for a current state that names no clip.
void Animator::SteerByNames() {
  const std::string& state = CurrentState();
  const bool steerable = state == defaultState ||
                         std::any_of(rules.begin(), rules.end(), [&](const AnimRule& rule) { return rule.state == state; });
  if (!steerable) return;
  // Stays the choice unless a rule above its threshold names an existing state, which is how a
  // default state without a clip can be left.
  const std::string* wanted = &defaultState;
  for (const AnimRule& rule : rules) {
    if (GetFloat(rule.parameter) > rule.above && states.find(rule.state) != states.end()) {
      wanted = &rule.state;
      break;
    }
  }
  if (*wanted == state) return;
  if (*wanted == defaultState) Rebind();
  else Play(*wanted);
}

}  // namespace eng
