#pragma once
#include <string>
#include <string_view>

#include "core/Color.hpp"
#include "platform/Component.hpp"

namespace eng {

// Pictures are named ("meteor_3", "ship"); the name is interned once into a small integer id.
// The art itself is drawn by code in the window backend; headless runs never need the pixels.
using SpriteId = int;
inline constexpr SpriteId kNoSprite = -1;
SpriteId InternSprite(std::string_view name);
const std::string& SpriteName(SpriteId id);  // "" for kNoSprite

// A picture drawn at the object's world transform, one world unit per picture unit at scale 1.
class SpriteRenderer : public ComponentOf<SpriteRenderer> {
 public:
  static constexpr std::string_view kTypeName = "SpriteRenderer";
  SpriteId sprite = kNoSprite;
  core::Color tint;
  float size = 1;  // picture edge in world units at scale 1
  int order = 0;   // sorting: higher draws on top
  // Floating world texts drawn after it keep off it: one that would cover it is drawn just above it
  // (the player's ship, which rewards and losses would otherwise hide in a crowded fight).
  bool keepsWorldTextsOut = false;
};

// A text drawn in the world at the object's position (floating rewards).
class WorldText : public ComponentOf<WorldText> {
 public:
  static constexpr std::string_view kTypeName = "WorldText";
  std::string text;
  core::Color color;
  float height = 2;  // line height in world units
  int order = 100;
};

}  // namespace eng
