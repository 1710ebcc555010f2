/*
 * Tests sound from the bottom up: the synthesised clips, the mixer that adds them together, and
 * the SDL device around it. The mixer is pulled by hand through MixFor, so time advances by
 * exactly the frames asked for and no sound card is needed. The device tests choose SDL's driver
 * through an environment variable, which has to be set before the SdlAudio object is constructed.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/sdl/AudioMixer.hpp"
#include "platform/sdl/SdlAudio.hpp"
#include "platform/sdl/SoundSynth.hpp"

namespace {

using eng::sdl::AudioMixer;

// The largest absolute sample, 0 for an empty buffer; negative swings count as much as positive
// ones.
float Peak(const std::vector<float>& v) {
  float p = 0;
  for (float s : v) p = std::max(p, std::fabs(s));
  return p;
}

TEST(SoundSynth, EverySourceHasAShortSoftClip) {
  const auto clips = eng::sdl::SynthesizeClips(48000);
  struct Case {
    const char* name;
    double maxSeconds;
  };
  for (const Case& c : {Case{"basic_shot", 0.2}, Case{"shotgun", 0.5}, Case{"boom", 1.0}, Case{"star", 0.8},
                        Case{"bigbang", 2.5}, Case{"barrier", 1.5}}) {
    SCOPED_TRACE(c.name);
    // Stops here on a missing clip, because at() below would throw.
    ASSERT_TRUE(clips.count(c.name));
    const auto& clip = clips.at(c.name);
    EXPECT_GT(clip.size(), 1000u);
    // One sample per frame at 48000 a second, so "basic_shot" may have at most 9600 samples.
    EXPECT_LE(static_cast<double>(clip.size()) / 48000, c.maxSeconds);
    EXPECT_GT(Peak(clip), 0.1f);
    EXPECT_LE(Peak(clip), 0.75f) << "leaves headroom for several at once";
    // Starts and ends at rest: no click.
    EXPECT_LT(std::fabs(clip.front()), 0.01f);
    EXPECT_LT(std::fabs(clip.back()), 0.01f);
  }
}

// The buffer holds two samples per frame. Each call moves the playing voices on, so calling it and
// ignoring the result skips ahead in time.
std::vector<float> MixFor(AudioMixer& mixer, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  mixer.Mix(out.data(), frames);
  return out;
}

TEST(AudioMixer, PlaysMixUntilTheirClipsEnd) {
  AudioMixer mixer(48000);
  EXPECT_FALSE(mixer.Play("no_such_clip", 1));
  EXPECT_LT(Peak(MixFor(mixer, 512)), 1e-6f);
  ASSERT_TRUE(mixer.Play("boom", 1));
  EXPECT_GT(Peak(MixFor(mixer, 4800)), 0.05f);
  EXPECT_EQ(mixer.ActiveVoices(), 1);
  // Together with the 4800 frames above this makes 1.1 seconds, more than the 1.0 second that
  // "boom" may last.
  MixFor(mixer, 48000);  // past the end
  EXPECT_EQ(mixer.ActiveVoices(), 0);
  EXPECT_LT(Peak(MixFor(mixer, 512)), 1e-6f);
}

TEST(AudioMixer, MuteAndVolumeScaleTheOutput) {
  AudioMixer loud(48000), quiet(48000), muted(48000);
  quiet.SetMasterVolume(0.25f);
  muted.SetMuted(true);
  for (AudioMixer* m : {&loud, &quiet, &muted}) m->Play("shotgun", 1);
  const float l = Peak(MixFor(loud, 2400)), q = Peak(MixFor(quiet, 2400)), s = Peak(MixFor(muted, 2400));
  // A quarter of the volume should give about a quarter of the peak; asking only for more than a
  // factor of two leaves room for shaping in the mixer.
  EXPECT_GT(l, q * 2);
  EXPECT_GT(q, 0.01f);
  // Muting must give exact zeros, not just a very quiet signal.
  EXPECT_EQ(s, 0.0f);
  // Volumes above 1 are clamped to 1.
  loud.SetMasterVolume(7);
  EXPECT_EQ(loud.MasterVolume(), 1.0f);
}

// A weapon firing every frame keeps a few copies sounding, not dozens; the output stays in range.
TEST(AudioMixer, RapidFireIsCappedAndTheOutputNeverClips) {
  AudioMixer mixer(48000);
  for (int i = 0; i < 40; ++i) mixer.Play("basic_shot", 1);
  EXPECT_EQ(mixer.ActiveVoices(), AudioMixer::kMaxPerClip);
  // Mixes two more clips in, since the limit per clip alone would not show that the total number
  // of voices is capped too.
  for (int i = 0; i < 100; ++i) mixer.Play(i % 2 ? "boom" : "bigbang", 1);
  EXPECT_LE(mixer.ActiveVoices(), AudioMixer::kMaxVoices);
  EXPECT_LE(Peak(MixFor(mixer, 4800)), 1.0f);
}

// Where SDL finds no sound card the device stays silent and playing is harmless.
TEST(SdlAudio, NoDeviceIsNotAnError) {
  const char* previous = std::getenv("SDL_AUDIODRIVER");
  // Copied, because the setenv call below may invalidate the pointer getenv returned. Afterwards
  // previous only tells whether the variable was set.
  const std::string saved = previous ? previous : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  {
    eng::sdl::SdlAudio audio;
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_NE(audio.status().find("silent"), std::string::npos) << audio.status();
    audio.Play("boom", 1);
    audio.SetMuted(true);
    audio.SetMasterVolume(0.5f);
    // The settings are remembered even though there is no device to apply them to.
    EXPECT_TRUE(audio.Muted());
    EXPECT_EQ(audio.MasterVolume(), 0.5f);
  }
  if (previous) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}

// SDL's dummy driver stands in for a sound card: the device opens and takes plays.
TEST(SdlAudio, OpensADeviceWhenThereIsOne) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    eng::sdl::SdlAudio audio;
    EXPECT_TRUE(audio.HasDevice()) << audio.status();
    audio.Play("basic_shot", 1);
  }
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
