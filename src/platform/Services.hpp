#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/Audio.hpp"
#include "platform/GameServices.hpp"
#include "platform/Input.hpp"
#include "platform/InputLog.hpp"
#include "platform/Messages.hpp"
#include "platform/Os.hpp"
#include "platform/PrefStore.hpp"
#include "platform/Random.hpp"
#include "platform/Texts.hpp"

namespace eng {

// What the game's code reaches of the platform, besides the scene itself. Owned by the application
// (or a test); the scene holds a reference. Null pointers are not allowed once a scene runs.
struct Services {
  Input input;
  Camera camera;
  Random random;
  PrefStore* prefs = nullptr;
  GameServices* gameServices = nullptr;
  Os* os = nullptr;
  AudioDevice* audio = nullptr;
  InputLog* inputLog = nullptr;  // optional: a recorder of the session's input
  Messages messages;             // where the scene's own messages go (a store that cannot be saved)
  Texts texts;                   // the language the game's texts are shown in

  // Counters for summaries and balance reports ("kills.laser", "robot.shots"); never read by the game.
  std::map<std::string, int64_t, std::less<>> stats;
  void Count(std::string_view name, int64_t by = 1) {
    auto it = stats.find(name);
    if (it == stats.end()) it = stats.emplace(std::string(name), 0).first;
    it->second += by;
  }
  // What the run's money came to, for the player's income and statistics: never read by the rules,
  // never part of a state hash or a saved record.
  struct Ledger {
    double earned = 0;   // what kills and stars added
    double lost = 0;     // what hits took (never below ₩0)
    double charged = 0;  // what hits cost, taken or not: at ₩0 they still outrun the income
  } ledger;
  // What the player did beyond the money and the kills, for the statistics screen: never read by the
  // rules, never part of a state hash or a saved record.
  struct Feats {
    int64_t rocksBroken = 0;
    double rockMoney = 0;  // what the broken rocks paid
  } feats;
};

}  // namespace eng
