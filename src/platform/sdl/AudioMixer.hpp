#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

namespace eng::sdl {

// Mixes plays of the synthesised clips into stereo float frames. Not thread-safe by itself: the
// device locks around it.
class AudioMixer {
 public:
  static constexpr int kMaxVoices = 32;
  // A rapid-fire clip (the basic shot) keeps at most this many copies sounding; a new play replaces
  // the oldest, so a fast weapon does not stack into a roar.
  static constexpr int kMaxPerClip = 4;

  explicit AudioMixer(int sampleRate);

  // False when the clip is unknown (nothing plays).
  bool Play(const std::string& clip, float volume);
  // Writes `frames` stereo frames (interleaved left, right).
  void Mix(float* out, int frames);

  void SetMasterVolume(float volume);  // 0..1
  float MasterVolume() const { return master_; }
  void SetMuted(bool muted) { muted_ = muted; }
  bool Muted() const { return muted_; }
  int ActiveVoices() const;

 private:
  struct Voice {
    const std::vector<float>* clip = nullptr;
    size_t position = 0;
    float gain = 0;
    unsigned age = 0;  // start order, to find the oldest
  };
  std::map<std::string, std::vector<float>> clips_;
  std::array<Voice, kMaxVoices> voices_{};
  unsigned started_ = 0;
  float master_ = 0.8f;
  bool muted_ = false;
};

}  // namespace eng::sdl
