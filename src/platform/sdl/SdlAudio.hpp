#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Audio.hpp"
#include "platform/sdl/AudioMixer.hpp"

namespace eng::sdl {

// The sound card: opens SDL's default output and mixes the game's plays into it. Where there is no
// audio device (a server, CI) it stays silent and `HasDevice()` is false; that is not an error.
class SdlAudio : public AudioDevice {
 public:
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void Play(const std::string& clip, float volume) override;
  void SetMasterVolume(float volume);
  float MasterVolume() const;
  void SetMuted(bool muted);
  bool Muted() const;

  bool HasDevice() const { return device_ != 0; }
  // How the device opened, or why it did not (for a log line).
  const std::string& status() const { return status_; }

 private:
  static void Callback(void* self, uint8_t* stream, int bytes);
  uint32_t device_ = 0;
  bool subsystem_ = false;
  std::unique_ptr<AudioMixer> mixer_;
  std::string status_;
  float volume_ = 0.8f;
  bool muted_ = false;
};

}  // namespace eng::sdl
