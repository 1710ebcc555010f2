#pragma once
// The one behaviour of a kind in a scene, found once and remembered.
#include <cstdio>

#include "platform/Scene.hpp"

template <class T>
class Singleton : public eng::Behaviour {
 public:
  // The instance of T in this scene, looked up only while none is known; none → "Nothing" on stderr.
  static T* GetInstance(eng::Scene& scene);
};
