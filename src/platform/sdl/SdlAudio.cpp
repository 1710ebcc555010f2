/*
 * Opens the default output as stereo float samples and lets SDL's audio thread pull sound from the
 * mixer through Callback. The game's thread changes the mixer under the device lock. Without a
 * device the calls still record volume and mute but play nothing.
 */
#include "platform/sdl/SdlAudio.hpp"

#include <SDL.h>

namespace eng::sdl {

SdlAudio::SdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    status_ = std::string("no audio: ") + SDL_GetError() + "; the game runs silent";
    return;
  }
  subsystem_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  // Only the rate may differ from the request, so Callback can rely on two float channels.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    status_ = std::string("no audio device: ") + SDL_GetError() + "; the game runs silent";
    return;
  }
  // Clips are made at the device's own rate, so nothing needs converting while playing.
  mixer_ = std::make_unique<AudioMixer>(have.freq);
  mixer_->SetMasterVolume(volume_);
  status_ = "audio: " + std::string(SDL_GetCurrentAudioDriver()) + " at " + std::to_string(have.freq) + " Hz";
  // A device opens paused; it starts here, once the mixer that Callback uses exists.
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  // Closing stops the callback before the members, the mixer among them, are destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Callback(void* self, uint8_t* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  // A stereo frame is 8 bytes, so 8192 bytes ask for 1024 frames.
  audio->mixer_->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

void SdlAudio::Play(const std::string& clip, float volume) {
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  mixer_->Play(clip, volume);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::SetMasterVolume(float volume) {
  // Kept within 0 to 1: 1.5 is stored as 1.
  volume_ = volume < 0 ? 0 : volume > 1 ? 1 : volume;
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  mixer_->SetMasterVolume(volume_);
  SDL_UnlockAudioDevice(device_);
}

float SdlAudio::MasterVolume() const { return volume_; }

void SdlAudio::SetMuted(bool muted) {
  muted_ = muted;
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  mixer_->SetMuted(muted);
  SDL_UnlockAudioDevice(device_);
}

bool SdlAudio::Muted() const { return muted_; }

}  // namespace eng::sdl
