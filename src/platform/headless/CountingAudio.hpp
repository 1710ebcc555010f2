#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/Audio.hpp"

namespace eng {

// The audio device of headless sessions: counts the plays of each clip. Unlike RecordingAudio (for
// tests) it keeps nothing per play, so hours of play take no more memory than a minute.
class CountingAudio : public AudioDevice {
 public:
  void Play(const std::string& clip, float) override {
    auto it = plays.find(clip);
    if (it == plays.end()) it = plays.emplace(clip, 0).first;
    ++it->second;
  }
  std::map<std::string, int64_t, std::less<>> plays;
};

}  // namespace eng
