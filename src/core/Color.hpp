#pragma once

namespace core {

// A colour with channels in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};

// Floating-text colours.
inline constexpr Color kTextRed{1, 0, 0, 1};
inline constexpr Color kTextYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
inline constexpr Color kTextWhite{1, 1, 1, 1};

}  // namespace core
