#pragma once
// The planets of the run at their distances from Earth (light-years): where the world shows them,
// where each quest's window lies and what the reports call them.
#include <array>
#include <cstddef>
#include <string_view>

namespace state {

inline constexpr float kUnitsPerLightYear = 50;  // world units per light-year on the screen

struct Planet {
  std::string_view name;   // as the balance report names it
  float lightYears;
  float areaFrom, areaTo;  // its quest window (Earth: none)
};
// Index k is quest area k (1 Mars … 5 Uranus, the order of the quests); Earth is 0.
inline constexpr std::array<Planet, 6> kPlanets{{
    {"Earth", 0, 0, 0},
    {"Mars", 70, 69.85f, 70.15f},
    {"Moon", 40, 39.85f, 40.15f},
    {"Jupiter", 120, 119.75f, 120.25f},
    {"Saturn", 225, 224.8f, 225.2f},
    {"Uranus", 400, 399.8f, 400.2f},
}};
inline constexpr int kQuestAreas = 5;

}  // namespace state
