/*
 * Copies of the clip samples are made once, at construction, and a fixed set of voices points into
 * them. Starting a play fills a voice; mixing adds each sounding voice to the output, moves it on
 * and frees it at its clip's end. A null clip marks a free voice. The clip table must stay
 * unchanged while voices play, since they hold pointers into it.
 */
#include "platform/sdl/AudioMixer.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/sdl/SoundSynth.hpp"

namespace eng::sdl {

AudioMixer::AudioMixer(int sampleRate) : clips_(SynthesizeClips(sampleRate)) {}

bool AudioMixer::Play(const std::string& clip, float volume) {
  auto it = clips_.find(clip);
  if (it == clips_.end() || it->second.empty()) return false;
  Voice* freeSlot = nullptr;
  Voice* oldestSame = nullptr;
  Voice* oldest = nullptr;
  int same = 0;
  for (Voice& v : voices_) {
    if (!v.clip) {
      if (!freeSlot) freeSlot = &v;
      continue;
    }
    if (!oldest || v.age < oldest->age) oldest = &v;
    if (v.clip == &it->second) {
      ++same;
      if (!oldestSame || v.age < oldestSame->age) oldestSame = &v;
    }
  }
  // Four copies of a clip replace their own oldest even when other voices are free; otherwise a
  // free voice is used, or the oldest of all when none is left.
  Voice* slot = same >= kMaxPerClip ? oldestSame : freeSlot ? freeSlot : oldest;
  *slot = Voice{&it->second, 0, std::clamp(volume, 0.0f, 1.0f), started_++};
  return true;
}

void AudioMixer::Mix(float* out, int frames) {
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
  for (Voice& v : voices_) {
    if (!v.clip) continue;
    const size_t n = std::min(static_cast<size_t>(frames), v.clip->size() - v.position);
    const float* src = v.clip->data() + v.position;
    for (size_t i = 0; i < n; ++i) {
      out[2 * i] += src[i] * v.gain;
      out[2 * i + 1] += src[i] * v.gain;
    }
    v.position += n;
    if (v.position >= v.clip->size()) v = Voice{};
  }
  const float gain = muted_ ? 0.0f : master_;
  for (int i = 0; i < frames * 2; ++i) {
    // A soft limiter: many explosions at once round off instead of clipping harshly.
    const float x = out[i] * gain;
    // An x of 1 becomes 0.6875, but the curve climbs towards about 1.83, so loud sums still need
    // the clamp: 4 gives 1.29, cut to 1.
    out[i] = x / (1.0f + std::fabs(x) * 0.6f) * 1.1f;
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
}

void AudioMixer::SetMasterVolume(float volume) { master_ = std::clamp(volume, 0.0f, 1.0f); }

int AudioMixer::ActiveVoices() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip != nullptr; }));
}

}  // namespace eng::sdl
