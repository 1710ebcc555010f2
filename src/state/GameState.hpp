#pragma once
// The game's state as plain data: the run, the wallet and the levels. A scene holds one
// (eng::Scene::Shared<state::GameState>()); the behaviours read and write it there instead of reaching
// into each other. What of it is saved, and under which names, is declared once in state/SavedState.hpp.
#include <cstddef>
#include <cstdint>
#include <vector>

class GMMove;

namespace state {

inline constexpr size_t kAddons = 16;  // A … P
inline constexpr size_t kSupers = 5;   // A … E

// The run: where the ship is, how it moves and what is recharging.
struct Run {
  float LightYear = 0;
  float BestLightYear = 0;
  int32_t MoveCode = 0;             // 0 stopped, 1 away, 2 back, 3 away fast, 4 back fast
  float EarthCoolCur = 0;           // the warp to Earth recharging
  float StarCur = 0;                // the next star shower
  std::vector<float> QuestCoolCur;  // per planet area; as long as the scene's QuestCoolMax
  int32_t QuestArea = 0;  // the planet area at LightYear (1 Mars … 5 Uranus, 0 none), derived at every step
  float BigBang_CoolCur = 0, Barrier_CoolCur = 0;
  float BarrierLeft = 0;  // the barrier's seconds left: it is up while above 0
  int32_t NewPlayer = 0;  // 1 once the title has been passed
  int32_t FBShare = 0;    // 1 once sharing has been rewarded
};

// What the player owns. Every gain and payment goes through these operations, which keep each amount
// within its cap (core/Rules.hpp) and never below 0.
struct Wallet {
  double Money = 0;
  int32_t PowerStone = 0;
  int32_t Stone = 0;       // rocks to break
  int32_t KillStones = 0;  // meteors destroyed

  void Earn(double amount);  // capped at kMoneyCap
  void Pay(double amount);   // floored at 0
  void AddStones(int64_t count);
  void AddPowerStones(int64_t count);
  // The mass break sums its power stones in single precision, and adds them so.
  void AddPowerStones(float count);
  void AddKill();
  void AddKills(int64_t count);
  // Payments the caller has checked are covered.
  void UseStones(int32_t count);
  void PayPowerStones(int32_t count);
};

// What has been bought.
struct Levels {
  int32_t BasicLevel = 0;
  std::vector<int32_t> AddonLev = std::vector<int32_t>(kAddons, 0);
  std::vector<int32_t> SuperLevels = std::vector<int32_t>(kSupers, 0);
  float BurnTime = 0;  // the booster's seconds left
};

// Whether the run is live: its screen is, or the catch-up holds it so (core/Holds.hpp). Every behaviour
// reads it; the run controller alone writes it.
class Liveness {
 public:
  bool Live() const { return live_; }

 private:
  friend class ::GMMove;
  bool live_ = false;
};

struct GameState {
  Run run;
  Wallet wallet;
  Levels levels;
  Liveness liveness;
};

}  // namespace state
