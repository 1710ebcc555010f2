#pragma once
#include <cstdint>

#include "platform/sdl/art/ArtImage.hpp"

namespace eng::sdl::art {

// Details a rock may carry on top of its stone.
enum class RockFeature : uint8_t {
  None,
  GlowCracks,  // emissive fissures (lava, energy)
  Veins,       // metallic seams that catch the light
  Crystals,    // shards growing out of the surface
  Spots,       // mottled patches of the accent colour
  Frost,       // pale rime on the lit side
};

struct RockStyle {
  Rgb dark, mid, light;   // stone palette, dark to light
  Rgb accent;             // colour of the feature
  RockFeature feature = RockFeature::None;
  float featureAmount = 1;
  float radius = 0.40f;   // mean outline radius, picture units
  float lumpiness = 0.18f;  // outline noise
  float lumpFrequency = 1.4f;
  float elongation = 1;   // > 1 stretches along x
  int craters = 6;
  float craterSize = 0.09f;
  float roughness = 1;    // surface bump strength
  float shine = 0;        // specular strength
  uint32_t seed = 1;
};

// A lit, cratered rock on a transparent square of `size` pixels, light from the upper left.
Image PaintRock(const RockStyle& style, int size);

}  // namespace eng::sdl::art
