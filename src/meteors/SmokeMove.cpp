/*
 * Puts a smoke puff back in its pool when Die is invoked by name; a repeated Die does nothing.
 */
#include "meteors/SmokeMove.hpp"

#include "platform/Actions.hpp"
#include "platform/GameObject.hpp"

bool SmokeMove::Invoke(std::string_view method) {
  return eng::Dispatch(this, method, {{"Die", &SmokeMove::Die}});
}

void SmokeMove::Die() {
  if (!Using) return;
  Using = false;
  gameObject().SetActive(false);
}
