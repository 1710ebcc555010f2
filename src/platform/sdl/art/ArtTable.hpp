#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/sdl/art/ArtImage.hpp"

namespace eng::sdl::art {

// How the renderer treats a picture.
enum class ArtKind : uint8_t {
  Sprite,  // painted once at its base size, resampled (and turned) to the drawn size
  Native,  // painted again at every drawn size (interface pictures, star tiles: edges stay crisp)
};

struct ArtEntry {
  std::string name;
  std::function<Image(int width, int height)> paint;
  ArtKind kind = ArtKind::Sprite;
  int baseSize = 128;   // Sprite: edge of the painted picture
  bool turns = true;    // false: drawn upright whatever the rotation (round things lit from one side)
};
using ArtTable = std::vector<ArtEntry>;

// Paints text as coverage (white) at a pixel height; the title art uses the game's font.
using TextPainter = std::function<Image(const std::string& text, int pixelHeight, bool bold)>;

// Each group of pictures adds its entries.
void AddRockArt(ArtTable& table);      // meteors, giant and rock-carrying meteors, stones
void AddCraftArt(ArtTable& table);     // ship, UFOs, pirates, add-ons, robot
void AddEffectArt(ArtTable& table);    // projectiles, smoke, explosion, barrier, beams, fields
void AddSpaceArt(ArtTable& table);     // planets and star tiles
void AddInterfaceArt(ArtTable& table); // buttons, icons, panel, hammer
void AddStoryArt(ArtTable& table, const TextPainter& text);  // title and comic panels

}  // namespace eng::sdl::art
