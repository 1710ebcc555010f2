/*
 * Checks that SoundMove's switch mutes its six effect sources and changes the label while a
 * seventh source plays on. The fixture builds the scene and assigns the sources by hand. PlayAll
 * then plays everything once and returns what reached the recording audio device, so silence is
 * observed there and not only in the mute flags.
 */
#include "services/SoundMove.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/Audio.hpp"
#include "platform/PrefStore.hpp"
#include "platform/Scene.hpp"
#include "platform/Services.hpp"
#include "platform/Ui.hpp"

namespace {

class SoundSwitch : public ::testing::Test {
 protected:
  SoundSwitch() {
    services.prefs = &prefs;
    services.audio = &audio;
    eng::GameObject& object = scene.CreateObject("Sound");
    for (size_t i = 0; i < sources.size(); ++i) {
      sources[i] = &scene.CreateObject("Effect" + std::to_string(i)).AddComponent<eng::AudioSource>();
      sources[i]->clip = "effect_" + std::to_string(i);
    }
    other = &scene.CreateObject("Music").AddComponent<eng::AudioSource>();
    other->clip = "music";
    label = &object.AddComponent<eng::UiLabel>();
    label->text = "소리 On";
    sound = &object.AddComponent<SoundMove>();
    sound->Basic = sources[0];
    sound->ShootGun = sources[1];
    sound->Boom = sources[2];
    sound->Star = sources[3];
    sound->BigBang = sources[4];
    sound->Barrier = sources[5];
    sound->ButtonText = label;
    // Runs last, once the sources and the label are assigned, so that components find them when
    // they wake.
    scene.Awake();
  }

  // The clips the device received when every source, and the one outside the switch, plays once.
  std::vector<std::string> PlayAll() {
    audio.played.clear();
    for (auto* source : sources) source->Play();
    other->Play();
    return audio.played;
  }

  eng::PrefStore prefs;
  eng::RecordingAudio audio;
  // Declared before scene, which is constructed from it: members are initialised in declaration
  // order.
  eng::Services services;
  eng::Scene scene{services};
  std::array<eng::AudioSource*, 6> sources{};
  eng::AudioSource* other = nullptr;
  eng::UiLabel* label = nullptr;
  SoundMove* sound = nullptr;
};

TEST_F(SoundSwitch, OnePressSilencesTheSixEffectsOnly) {
  // Invoke reaches the method by its name, where the other test calls it directly.
  ASSERT_TRUE(sound->Invoke("SoundOnOff"));
  EXPECT_TRUE(sound->SoundOff);
  EXPECT_EQ(label->text, "소리 Off");
  for (auto* source : sources) EXPECT_TRUE(source->mute) << source->clip;
  EXPECT_EQ(PlayAll(), std::vector<std::string>{"music"});
}

TEST_F(SoundSwitch, TwoPressesRestoreLabelAndSources) {
  const std::vector<std::string> before = PlayAll();
  sound->SoundOnOff();
  sound->SoundOnOff();
  EXPECT_FALSE(sound->SoundOff);
  EXPECT_EQ(label->text, "소리 On");
  for (auto* source : sources) EXPECT_FALSE(source->mute) << source->clip;
  EXPECT_EQ(PlayAll(), before);
  // Seven clips, six effects and the music, show that the comparison above was not between two
  // empty lists.
  EXPECT_EQ(before.size(), 7u);
}

}  // namespace
