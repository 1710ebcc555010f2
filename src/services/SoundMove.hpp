#pragma once
#include <string_view>

#include "platform/Audio.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Ui.hpp"

// The sound button: mutes and unmutes the six effect sources together.
class SoundMove : public eng::BehaviourOf<SoundMove> {
 public:
  static constexpr std::string_view kTypeName = "SoundMove";
  eng::Ref<eng::AudioSource> Basic, ShootGun, Boom, Star, BigBang, Barrier;
  eng::Ref<eng::UiLabel> ButtonText;
  eng::Ref<eng::UiImage> ButtonImage;  // the speaker, struck through while the sound is off
  bool SoundOff = false;

  bool Invoke(std::string_view method) override;
  void SoundOnOff();
  // The button's label and picture after SoundOff.
  void ShowState();
};
