// The GM object with the run controller, and the objects of the game's other single behaviours.
#include "core/Tags.hpp"
#include "rocks/StoneMove.hpp"
#include "run/GMMove.hpp"
#include "scene/BuildParts.hpp"
#include "scene/ServiceIds.hpp"
#include "services/CloudSaving.hpp"
#include "services/GPGSMng.hpp"
#include "services/SoundMove.hpp"

namespace scene {

// Creates the objects that later builders dereference through the context, so it must run before
// the HUD, the menu and the pools. The settings pointers read from the scene data must not be
// null.
void BuildRun(Context& c) {
  c.gm = &c.scene.CreateObject("GM", std::string(core::kTagGM));
  c.run = &c.gm->AddComponent<GMMove>(*c.data.run);
  c.run->ServiceIds = ServiceIdsOf(c.data.services);

  c.cloudObject = &c.scene.CreateObject("CloudSaving");
  c.cloud = &c.cloudObject->AddComponent<CloudSaving>(*c.data.cloud);
  c.run->Cloud = c.cloud;
  c.stonesObject = &c.scene.CreateObject("StoneMove");
  c.stones = &c.stonesObject->AddComponent<StoneMove>();
  // Relies on the GM object made first, above; earlier this pointer would still be null.
  c.stones->GM = c.gm;
  c.soundObject = &c.scene.CreateObject("SoundMove");
  c.sound = &c.soundObject->AddComponent<SoundMove>();
  c.scene.CreateObject("GPGSMng").AddComponent<GPGSMng>();
}

}  // namespace scene
