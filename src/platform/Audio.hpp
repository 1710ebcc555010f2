#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.hpp"

namespace eng {

// Where sounds go: the window backend mixes them, the headless one only records them.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void Play(const std::string& clip, float volume) = 0;
};

// Records every play; the device of headless runs and tests.
class RecordingAudio : public AudioDevice {
 public:
  void Play(const std::string& clip, float volume) override { played.push_back(clip); (void)volume; }
  std::vector<std::string> played;
};

// A sound source: Play sends its clip to the device unless muted. Clips are named ("basic_shot") and
// synthesised by the window backend at start-up.
class AudioSource : public ComponentOf<AudioSource> {
 public:
  static constexpr std::string_view kTypeName = "AudioSource";
  std::string clip;
  float volume = 1;
  bool mute = false;
  int playCount = 0;  // Play calls, muted or not
  void Play();
};

}  // namespace eng
