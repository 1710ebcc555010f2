#pragma once
#include <string>

// Identifiers of three of the game's entries on the game-services account. They are settings of the
// build: data/scene.toml lists all seven (GameServiceIds), and loading the scene sets these from it
// (ApplyGameServiceIds), so the data file stays their one source.
class GPGSMain {
 public:
  GPGSMain() = delete;
  static inline std::string leaderboard___;      // the meteors-destroyed leaderboard
  static inline std::string achievement_gps___;  // add-on B bought
  static inline std::string achievement___;      // add-on D bought
};
