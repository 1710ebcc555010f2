#pragma once
// The planets of the run at their distances from Earth (light-years): where the world shows them,
// where each quest's window lies and what the screen, the reports and the autoplayer's log call them.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace state {

inline constexpr float kUnitsPerLightYear = 50;  // world units per light-year on the screen

struct Planet {
  std::string_view name;   // as the balance report and the plots name it
  std::string_view prose;  // as a sentence of the autoplayer's log names it
  std::string_view shown;  // on screen, in the game's words
  float lightYears;
  float areaFrom, areaTo;  // its quest window (Earth: none)
};
// Index k is quest area k (1 Mars … 5 Uranus, the order of the quests); Earth is 0.
inline constexpr std::array<Planet, 6> kPlanets{{
    {"Earth", "Earth", "지구", 0, 0, 0},
    {"Mars", "Mars", "화성", 70, 69.85f, 70.15f},
    {"Moon", "the Moon", "달", 40, 39.85f, 40.15f},
    {"Jupiter", "Jupiter", "목성", 120, 119.75f, 120.25f},
    {"Saturn", "Saturn", "토성", 225, 224.8f, 225.2f},
    {"Uranus", "Uranus", "천왕성", 400, 399.8f, 400.2f},
}};
inline constexpr int kQuestAreas = 5;

// Star showers fall beyond this distance (light-years).
inline constexpr float kStarShowersFrom = 250;

// The quest planets in the order the ship meets them on the way out (the Moon first).
constexpr std::array<Planet, kQuestAreas> QuestPlanetsOutward() {
  std::array<Planet, kQuestAreas> planets{};
  std::copy(kPlanets.begin() + 1, kPlanets.end(), planets.begin());
  std::sort(planets.begin(), planets.end(),
            [](const Planet& a, const Planet& b) { return a.lightYears < b.lightYears; });
  return planets;
}

// The distances the reports mark, outward: the quest planets and where the star showers begin.
struct Landmark {
  float lightYears;
  std::string_view name;
};
constexpr std::array<Landmark, kQuestAreas + 1> Landmarks() {
  std::array<Landmark, kQuestAreas + 1> marks{};
  const auto planets = QuestPlanetsOutward();
  for (size_t i = 0; i < planets.size(); ++i) marks[i] = {planets[i].lightYears, planets[i].name};
  marks.back() = {kStarShowersFrom, "star showers"};
  std::sort(marks.begin(), marks.end(),
            [](const Landmark& a, const Landmark& b) { return a.lightYears < b.lightYears; });
  return marks;
}

}  // namespace state
