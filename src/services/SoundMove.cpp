// The sound button: one press mutes the six effect sources, the next one unmutes them.
#include "services/SoundMove.hpp"

#include "platform/Actions.hpp"

void SoundMove::SoundOnOff() {
  SoundOff = !SoundOff;
  if (ButtonText) ButtonText->Say(SoundOff ? "소리 Off" : "소리 On");
  for (const auto* source : {&Basic, &ShootGun, &Boom, &Star, &BigBang, &Barrier})
    if (*source) (*source)->mute = SoundOff;
}

bool SoundMove::Invoke(std::string_view method) {
  return eng::Dispatch(this, method, {{"SoundOnOff", &SoundMove::SoundOnOff}});
}
