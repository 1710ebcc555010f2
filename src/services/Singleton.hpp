#pragma once
// The one behaviour of a kind in a scene, found once and remembered.
#include <cstdio>

#include "platform/Component.hpp"
#include "platform/Scene.hpp"

// Base of a behaviour T of which a scene holds exactly one. The remembered instance is forgotten when
// it is destroyed (its object destroyed, or its scene closed), and an instance of another scene is not
// given for this one: tests and tools run many scenes, one after another or side by side.
template <class T>
class Singleton : public eng::Behaviour {
 public:
  // The instance of T: the remembered one, else the first active one the scene holds (then
  // remembered); none → "Nothing" on stderr.
  static T* GetInstance(eng::Scene& scene) {
    if (instance_ == nullptr || &instance_->scene() != &scene) {
      instance_ = scene.FindObjectOfType<T>();
      if (instance_ == nullptr) {
        std::fputs("Nothing\n", stderr);
        return nullptr;
      }
    }
    return static_cast<T*>(instance_);
  }

 protected:
  Singleton() = default;
  Singleton(const Singleton& other) : eng::Behaviour(other) {}
  ~Singleton() override {
    if (instance_ == this) instance_ = nullptr;
  }

 private:
  static inline Singleton* instance_ = nullptr;
};
