#pragma once
#include <memory>
#include <utility>

// Completions of the game services may arrive after the behaviour that asked is gone (its object
// destroyed, its scene closed). A behaviour holds an AliveGuard and hands out callbacks made by
// Guarded, which do nothing once the behaviour has been destroyed. A copy of a behaviour (a template
// copy) gets a guard of its own.
class AliveGuard {
 public:
  AliveGuard() = default;
  AliveGuard(const AliveGuard&) {}
  AliveGuard& operator=(const AliveGuard&) { return *this; }

  // A callable that runs (self->*method)(args...) while self is alive.
  template <class T, class... Args>
  auto Guarded(T* self, void (T::*method)(Args...)) const {
    return [self, method, alive = std::weak_ptr<const char>(token_)](Args... args) {
      if (!alive.expired()) (self->*method)(std::forward<Args>(args)...);
    };
  }

 private:
  std::shared_ptr<const char> token_ = std::make_shared<const char>('\0');
};
