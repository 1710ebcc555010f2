/*
 * Builds short sound effects from formulas, with no audio files and a fixed noise seed, so a given
 * sample rate leads to the same clips again. Each clip function sets up its oscillators, noise and
 * filters, hands Render a lambda that mixes them for a time t, then lets Normalize scale the
 * result to that clip's own peak. Those peaks set how loud the clips are against one another.
 * Oscillators, filters and noise carry state from sample to sample, so a voice must be called once
 * per sample, in time order, as Render does.
 */
#include "platform/sdl/SoundSynth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace eng::sdl {

namespace {

constexpr double kTau = 6.283185307179586;

// Deterministic white noise.
class Noise {
 public:
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly: 0 gives -1 and the largest, 16777215, gives just under
    // 1.
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
  }

 private:
  uint32_t state_ = 22222;
};

// One-pole low-pass; `cutoff` in Hz may change per sample.
class LowPass {
 public:
  float Step(float x, float cutoff, int rate) {
    // The share of the gap to the input closed in one sample; it stays below 1, so the output
    // never overshoots. A cutoff of 2500 Hz at 48000 samples a second gives about 0.28.
    const float k = 1.0f - static_cast<float>(std::exp(-kTau * cutoff / rate));
    y_ += k * (x - y_);
    return y_;
  }

 private:
  float y_ = 0;
};

// A clip of `seconds`, each sample from `voice(t)`; gentle fades at both ends avoid clicks.
std::vector<float> Render(int rate, double seconds, const std::function<float(double t)>& voice) {
  const size_t n = static_cast<size_t>(seconds * rate);
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = voice(static_cast<double>(i) / rate);
  // About 2 ms, 96 samples at 48000, but no more than a quarter of the clip, so the two fades
  // cannot overlap. The first and last samples become exactly 0; with a fade of 0 the loop, and
  // its division, is skipped.
  const size_t fade = std::min<size_t>(n / 4, static_cast<size_t>(rate / 500));
  for (size_t i = 0; i < fade; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(fade);
    out[i] *= k;
    out[n - 1 - i] *= k;
  }
  return out;
}

// Scales the clip so that its largest swing, up or down, equals `peak`. A silent clip is left
// alone, which avoids dividing by zero. Voices can therefore mix their parts at any level and only
// the ratios between them matter.
void Normalize(std::vector<float>& clip, float peak) {
  float top = 0;
  for (float s : clip) top = std::max(top, std::fabs(s));
  if (top > 0)
    for (float& s : clip) s *= peak / top;
}

// A sine whose frequency moves over time: the phase is integrated so sweeps stay smooth.
class Sweep {
 public:
  float Step(double frequency, int rate) {
    // Computing sin(kTau * frequency * t) with a changing frequency would make the phase jump;
    // adding one step per sample keeps it continuous. Each oscillator needs its own Sweep.
    phase_ += kTau * frequency / rate;
    return static_cast<float>(std::sin(phase_));
  }

 private:
  double phase_ = 0;
};

// `seconds` is a time constant, not a length: at t = seconds the level is about 0.37, and it never
// quite reaches 0.
float Decay(double t, double seconds) { return static_cast<float>(std::exp(-t / seconds)); }
// A straight rise from 0 that stays at 1 once `seconds` have passed.
float Attack(double t, double seconds) { return static_cast<float>(std::min(1.0, t / seconds)); }

std::vector<float> BasicShot(int rate) {
  Sweep tone, sub;
  auto clip = Render(rate, 0.11, [&](double t) {
    // Falls from 1600 Hz towards 500; after 25 ms it is near 905 Hz.
    const double f = 500 + 1100 * std::exp(-t / 0.025);
    const float body = tone.Step(f, rate) * 0.7f + sub.Step(f * 0.5, rate) * 0.3f;
    return body * Attack(t, 0.002) * Decay(t, 0.035);
  });
  Normalize(clip, 0.22f);
  return clip;
}

std::vector<float> Shotgun(int rate) {
  Noise noise;
  LowPass lp;
  Sweep thump;
  auto clip = Render(rate, 0.4, [&](double t) {
    // The cutoff drops from 5600 Hz towards 600, so the burst starts bright and turns dull while
    // it also gets quieter.
    const float burst = lp.Step(noise.Next(), static_cast<float>(600 + 5000 * std::exp(-t / 0.04)), rate) * Decay(t, 0.08);
    const float low = thump.Step(50 + 90 * std::exp(-t / 0.05), rate) * Decay(t, 0.12);
    return (burst * 0.8f + low * 0.6f) * Attack(t, 0.002);
  });
  Normalize(clip, 0.45f);
  return clip;
}

// The filter's closing and the overall decay scale with `seconds`, so a longer boom is stretched
// rather than padded with silence; the bass drop keeps its fixed 0.08 s.
std::vector<float> Boom(int rate, double seconds, float bassHz, float peak) {
  Noise noise;
  LowPass lp, lp2;
  Sweep bass;
  auto clip = Render(rate, seconds, [&](double t) {
    const float cutoff = static_cast<float>(180 + 2200 * std::exp(-t / (seconds * 0.15)));
    // Two filters in a row cut the highs more steeply than one; each needs its own memory of the
    // last output.
    const float rumble = lp2.Step(lp.Step(noise.Next(), cutoff, rate), cutoff, rate);
    // Slides from 1.5 times bassHz down towards half of it: 70 gives 105 Hz falling to 35.
    const float sub = bass.Step(bassHz * 0.5 + bassHz * std::exp(-t / 0.08), rate);
    return (rumble * 1.4f + sub * 0.5f) * Attack(t, 0.004) * Decay(t, seconds * 0.28);
  });
  Normalize(clip, peak);
  return clip;
}

std::vector<float> Star(int rate) {
  // Two bell notes a sixth apart, the second a moment later: a sparkle, not a beep.
  auto bell = [](double t, double f) {
    // The second bell is called with t - 0.07, so it must be silent until its own start; the
    // exponentials would exceed 1 at negative times.
    if (t < 0) return 0.0f;
    // The upper partials sit slightly off whole multiples and die sooner, as in a struck bell. The
    // pitch is constant, so the phase can come straight from t.
    return static_cast<float>(std::sin(kTau * f * t) * std::exp(-t / 0.18) + 0.4 * std::sin(kTau * f * 2.01 * t) * std::exp(-t / 0.08) +
                              0.15 * std::sin(kTau * f * 3.02 * t) * std::exp(-t / 0.05));
  };
  auto clip = Render(rate, 0.6, [&](double t) { return (bell(t, 1568) + 0.8f * bell(t - 0.07, 2637)) * Attack(t, 0.003); });
  Normalize(clip, 0.3f);
  return clip;
}

std::vector<float> BigBang(int rate) {
  Noise noise;
  LowPass lp;
  Sweep riser;
  // Rendered beforehand and mixed in as samples. Its 1.6 s start at 0.35 s and end at 1.95, inside
  // the 2 s clip. The peak of 1 sets its weight against the whoosh and tone, not the final
  // loudness.
  const std::vector<float> boom = Boom(rate, 1.6, 55, 1.0f);
  auto clip = Render(rate, 2.0, [&](double t) {
    // A whoosh rising for 0.35 s, then the blast.
    const double rise = std::min(1.0, t / 0.35);
    // Squaring `rise` holds the brightening back: halfway up, the cutoff is only 1300 Hz. The
    // whoosh stays full until 0.4 s, overlapping the start of the blast, then fades quickly.
    const float whoosh = lp.Step(noise.Next(), static_cast<float>(300 + 4000 * rise * rise), rate) *
                         static_cast<float>(rise * (t < 0.4 ? 1.0 : std::exp(-(t - 0.4) / 0.05)));
    const float tone = riser.Step(200 + 600 * rise, rate) * 0.25f * static_cast<float>(rise) * (t < 0.4 ? 1.0f : 0.0f);
    const size_t at = static_cast<size_t>((t - 0.35) * rate);
    const float blast = t >= 0.35 && at < boom.size() ? boom[at] : 0.0f;
    return whoosh * 0.5f + tone + blast;
  });
  Normalize(clip, 0.7f);
  return clip;
}

std::vector<float> Barrier(int rate) {
  // A bright chord gliding up into place with a slow shimmer.
  const double notes[] = {440.0, 554.37, 659.25, 880.0};
  Sweep voices[4];
  auto clip = Render(rate, 1.0, [&](double t) {
    // All notes start 8 % flat and reach pitch together after 0.25 s, so the chord keeps its
    // intervals on the way.
    const double glide = 0.92 + 0.08 * std::min(1.0, t / 0.25);
    float sum = 0;
    for (int i = 0; i < 4; ++i) {
      // Each voice wavers by 0.4 % at its own rate, 5 to 8 Hz, so they drift against each other
      // instead of wobbling as one.
      const double vibrato = 1 + 0.004 * std::sin(kTau * (5.0 + i) * t);
      sum += voices[i].Step(notes[i] * glide * vibrato, rate) * (i == 3 ? 0.5f : 1.0f);
    }
    return sum * Attack(t, 0.08) * Decay(t, 0.45);
  });
  Normalize(clip, 0.3f);
  return clip;
}

std::vector<float> Click(int rate) {
  auto clip = Render(rate, 0.04, [&](double t) {
    return static_cast<float>(std::sin(kTau * 1800 * t)) * Attack(t, 0.001) * Decay(t, 0.01);
  });
  Normalize(clip, 0.2f);
  return clip;
}

std::vector<float> Hammer(int rate) {
  Noise noise;
  LowPass lp;
  auto clip = Render(rate, 0.45, [&](double t) {
    const float knock = lp.Step(noise.Next(), 2500, rate) * Decay(t, 0.015);
    // The partials are not whole multiples of 920 Hz, which makes the ring metallic; it outlasts
    // the 15 ms knock.
    const float ring = static_cast<float>(std::sin(kTau * 920 * t) + 0.6 * std::sin(kTau * 1390 * t) +
                                          0.3 * std::sin(kTau * 2210 * t)) * Decay(t, 0.12);
    return (knock * 1.2f + ring * 0.35f) * Attack(t, 0.001);
  });
  Normalize(clip, 0.4f);
  return clip;
}

std::vector<float> Warp(int rate) {
  Sweep a, b;
  auto clip = Render(rate, 0.9, [&](double t) {
    // Rises by equal ratios in equal times, so the pitch climbs evenly to the ear: 180 Hz at the
    // start, about 624 at 0.35 s, 2160 from 0.7 s on.
    const double f = 180 * std::pow(12.0, std::min(1.0, t / 0.7));
    const float s = a.Step(f, rate) + 0.5f * b.Step(f * 1.5 * (1 + 0.01 * std::sin(kTau * 7 * t)), rate);
    return s * Attack(t, 0.05) * static_cast<float>(t < 0.7 ? 1.0 : std::exp(-(t - 0.7) / 0.06));
  });
  Normalize(clip, 0.25f);
  return clip;
}

}  // namespace

// Renders every clip anew on each call, so callers should keep the result. The rate must be
// positive, as it sets clip lengths and divides time.
std::map<std::string, std::vector<float>> SynthesizeClips(int sampleRate) {
  std::map<std::string, std::vector<float>> clips;
  clips["basic_shot"] = BasicShot(sampleRate);
  clips["shotgun"] = Shotgun(sampleRate);
  clips["boom"] = Boom(sampleRate, 0.7, 70, 0.5f);
  clips["star"] = Star(sampleRate);
  clips["bigbang"] = BigBang(sampleRate);
  clips["barrier"] = Barrier(sampleRate);
  clips["click"] = Click(sampleRate);
  clips["hammer"] = Hammer(sampleRate);
  clips["warp"] = Warp(sampleRate);
  return clips;
}

}  // namespace eng::sdl
