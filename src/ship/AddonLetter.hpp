#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

// The letters of the ship's weapons. An add-on letter A … P is an index 0 … 15 everywhere: into
// state::Levels::AddonLev and PlayerMove.Addons, in the saved keys "AddonLev" + index and in the cloud
// record. In the shop's list the basic weapon comes first, so add-on A is shop row 1 and P row 16.
// The button actions of a letter are "Add" + letter + "Up" and the same + "100"; the super upgrades
// A … E are indexes 0 … 4 of state::Levels::SuperLevels with the action "Sup" + letter + "Up".
namespace ship {

inline constexpr int kAddonCount = 16;
inline constexpr int kSuperCount = 5;
inline constexpr int kBasicShopRow = 0;
inline constexpr int kShopRows = 1 + kAddonCount;

struct AddonLetter {
  int index = 0;  // 0 … 15

  constexpr char Char() const { return static_cast<char>('A' + index); }
  constexpr int ShopRow() const { return index + 1; }
  std::string Name() const { return std::string(1, Char()); }
  std::string UpAction() const { return "Add" + Name() + "Up"; }        // one level
  constexpr bool operator==(const AddonLetter&) const = default;
};

namespace addon {
inline constexpr AddonLetter A{0}, B{1}, C{2}, D{3}, E{4}, F{5}, G{6}, H{7}, I{8}, J{9}, K{10}, L{11}, M{12},
    N{13}, O{14}, P{15};
}  // namespace addon

inline constexpr std::array<AddonLetter, kAddonCount> kAddonLetters{
    addon::A, addon::B, addon::C, addon::D, addon::E, addon::F, addon::G, addon::H,
    addon::I, addon::J, addon::K, addon::L, addon::M, addon::N, addon::O, addon::P};

// The add-on on a shop row; none for the basic weapon's row (0) or a row outside the list.
constexpr std::optional<AddonLetter> AddonOnShopRow(int row) {
  if (row < 1 || row > kAddonCount) return std::nullopt;
  return AddonLetter{row - 1};
}

struct SuperLetter {
  int index = 0;  // 0 … 4

  constexpr char Char() const { return static_cast<char>('A' + index); }
  std::string Name() const { return std::string(1, Char()); }
  std::string UpAction() const { return "Sup" + Name() + "Up"; }
};

namespace super {
inline constexpr SuperLetter A{0}, B{1}, C{2}, D{3}, E{4};
}  // namespace super

inline constexpr std::array<SuperLetter, kSuperCount> kSuperLetters{super::A, super::B, super::C, super::D,
                                                                    super::E};

// A purchase action of the shop: "AddKUp" is one level of add-on K, "AddKUp100" up to a hundred,
// "SupEUp" one level of super E.
struct BuyAction {
  enum class Row { Addon, Super } row;
  int index;     // the letter's index
  int attempts;  // 1 or 100
};
std::optional<BuyAction> ParseBuyAction(std::string_view action);

}  // namespace ship
