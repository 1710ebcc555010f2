// The sound button: one press mutes the six effect sources, the next one unmutes them.
#include "services/SoundMove.hpp"

#include "platform/Actions.hpp"
#include "platform/Render.hpp"

void SoundMove::ShowState() {
  if (ButtonText) ButtonText->Say(SoundOff ? "소리 Off" : "소리 On");
  if (ButtonImage) ButtonImage->sprite = eng::InternSprite(SoundOff ? "ui_sound_off" : "ui_sound");
}

void SoundMove::SoundOnOff() {
  SoundOff = !SoundOff;
  ShowState();
  for (const auto* source : {&Basic, &ShootGun, &Boom, &Star, &BigBang, &Barrier})
    if (*source) (*source)->mute = SoundOff;
}

bool SoundMove::Invoke(std::string_view method) {
  return eng::Dispatch(this, method, {{"SoundOnOff", &SoundMove::SoundOnOff}});
}
