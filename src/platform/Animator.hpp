#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Vec3.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Render.hpp"

namespace eng {

// A value over a clip's time, linear between keys (time in seconds from the clip's start).
struct AnimKey {
  float time = 0;
  float value = 0;
};
using AnimCurve = std::vector<AnimKey>;  // empty: the property is not animated
float Evaluate(const AnimCurve& curve, float time, float fallback);

// One named state's clip: scale factor, alpha, offset, picture frames over time.
struct AnimClip {
  float duration = 1;
  bool loop = false;
  AnimCurve scale;    // multiplies the object's drawn size
  AnimCurve alpha;    // multiplies the drawn alpha of sprites, images, labels and texts on the object
  AnimCurve offsetX;  // drawn offset in the object's units (world units, or reference pixels for UI)
  AnimCurve offsetY;
  AnimCurve rotation; // drawn extra rotation in degrees
  std::vector<SpriteId> frames;  // evenly over the duration; empty: the object's own picture
  // Called once when a non-looping play reaches its end: "Type.Method" on eventTarget (default: the
  // animator's own object). Then the animator moves to `next` (empty: stays on the last pose).
  std::string endEvent;
  std::string next;
};

// A parameter rule: while the animator is in its default state or any rule's state, the first rule whose
// parameter is above its threshold picks the state; none → the default state.
struct AnimRule {
  std::string parameter;
  float above = 0.5f;
  std::string state;
};

// Animators advance once per frame by frame time × time scale (they stand still at time scale 0).
// They look their states and rules up by name once and keep what they found: a change to `states`,
// `rules` or `defaultState` that keeps their sizes (a clip or rule replaced in place) is seen after
// StatesChanged.
class Animator : public ComponentOf<Animator> {
 public:
  static constexpr std::string_view kTypeName = "Animator";
  std::map<std::string, AnimClip, std::less<>> states;
  std::string defaultState;
  std::vector<AnimRule> rules;
  Ref<GameObject> eventTarget;

  // Looks the states, the rules and the default state up again.
  void StatesChanged() { resolved_ = {}; }

  // Switches to a state from its beginning; unknown states are ignored.
  void Play(std::string_view state);
  // Back to the default state at time 0, every parameter kept; the next end plays its event again.
  void Rebind();
  void SetFloat(std::string_view parameter, float value);
  float GetFloat(std::string_view parameter) const;

  const std::string& CurrentState() const;
  float StateTime() const { return time_; }
  // Drawn values of the current pose.
  float Scale() const;
  float Alpha() const;
  core::Vec2 Offset() const;
  float ExtraRotation() const;
  SpriteId Frame() const;  // kNoSprite: keep the object's own picture

  // Engine: advance by dt, firing the end event of a clip that finishes.
  void Advance(float dt);

 private:
  // What the names stand for, found once. A copy (a clone of a template) finds its own again.
  struct Resolved {
    // The rules' parameters and states, and the default state's clip, found again when the sizes of
    // `states` or `rules` change:
    bool rulesFound = false;
    size_t statesSize = 0, rulesSize = 0;
    struct Rule {
      size_t parameter;       // index into params_
      const AnimClip* clip;   // null: no such state
      bool isDefault;         // the rule's state is the default state
    };
    std::vector<Rule> rules;
    // The current state's clip (null: no such state) and whether it is the default state:
    bool stateFound = false;
    const AnimClip* clip = nullptr;
    bool isDefault = false;

    Resolved() = default;
    Resolved(const Resolved&) {}
    Resolved& operator=(const Resolved&) { return *this = Resolved(); }
    Resolved& operator=(Resolved&&) = default;
  };

  const AnimClip* Clip() const;
  void FindRules();
  void SteerByRules();
  void SteerByNames();
  size_t Parameter(std::string_view name);
  std::string current_;  // empty: the default state
  float time_ = 0;
  bool ended_ = false;
  std::vector<std::pair<std::string, float>> params_;  // few: found by a walk
  mutable Resolved resolved_;
};

}  // namespace eng
