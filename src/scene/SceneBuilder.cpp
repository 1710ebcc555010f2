/*
 * Assembles the scene by passing one Context through the build steps in a fixed order, then wakes
 * the scene and returns three objects the Context holds by then.
 */
#include "scene/SceneBuilder.hpp"

#include "scene/BuildParts.hpp"
#include "services/SoundMove.hpp"

namespace scene {

// Earlier steps must have set c.sound and the six sources, which are used here without a check.
void BindSounds(Context& c) {
  SoundMove& sound = *c.sound;
  sound.Basic = c.basicSound;
  sound.ShootGun = c.shotgunSound;
  sound.Boom = c.boomSound;
  sound.Star = c.starSound;
  sound.BigBang = c.bigBangSound;
  sound.Barrier = c.barrierSound;
  // The switch's state, its label and the sources' mute agree from the start.
  sound.SoundOff = !c.data.services.sound_on;
  // A scene without this button still gets the rest of the sound setup.
  if (eng::GameObject* button = c.scene.FindByName("But_Sound")) sound.ButtonImage = button->GetComponent<eng::UiImage>();
  sound.ShowState();
  for (eng::AudioSource* source :
       {c.basicSound, c.shotgunSound, c.boomSound, c.starSound, c.bigBangSound, c.barrierSound})
    source->mute = sound.SoundOff;
}

BuiltScene BuildScene(eng::Scene& scene, const SceneData& data) {
  Context c{scene, data};
  BuildRun(c);
  BuildWorld(c);
  BuildTemplates(c);
  BuildPools(c);
  BuildShip(c);
  BuildHud(c);
  BuildMenu(c);
  BuildSettings(c);
  BuildDialogs(c);
  BuildLanguage(c);
  BuildAway(c);
  BindSounds(c);
  BuildSkillTimers(c);
  BuildStats(c);
  BuildGuide(c);
  BuildHintsSwitch(c);
  // Waking waits until every step has added its objects.
  scene.Awake();
  return {c.gm, c.player, c.canvas};
}

}  // namespace scene
