#pragma once
// The reward table of one broken rock, shared by the hammer blow and the mass breaking.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Texts.hpp"

namespace eng {
class Random;
}

namespace rocks {

enum class RockFind : uint8_t { Pebble, IronOre, PowerStones, Gold, Diamond };

// What a roll in [0, 100] finds: ≤ 40 pebble, ≤ 60 iron ore, ≤ 80 power stones, ≤ 95 gold, above diamond.
RockFind FindOfRoll(float roll);

struct RockReward {
  RockFind find = RockFind::Pebble;
  double money = 0;         // the money finds
  int32_t powerStones = 0;  // the power-stone find, 1 … 10
};

// Breaks one rock: draws the roll and, for power stones, their number. Money grows with the meteors
// destroyed so far.
RockReward BreakRock(eng::Random& random, double killStones);

// "금이 나왔습니다! (+300원)", with the money grouped as "#,##0".
std::string RewardText(const RockReward& reward);
// The same in the game's words, to be shown in the player's language.
eng::LocalText RewardWords(const RockReward& reward);
// Index into StoneMove::Stones of the picture that shows the find.
size_t PictureOf(RockFind find);

}  // namespace rocks
