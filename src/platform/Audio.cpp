/*
 * Counts each Play call, then sends the clip to the scene's device. The owner is checked before
 * the scene is reached, so an unattached source only counts.
 */
#include "platform/Audio.hpp"

#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"

namespace eng {

void AudioSource::Play() {
  ++playCount;
  if (mute || OwnerOf(*this) == nullptr) return;
  if (AudioDevice* device = scene().services().audio) device->Play(clip, volume);
}

}  // namespace eng
