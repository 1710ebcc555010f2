/*
 * Turns the text of a shop button's action into the purchase it means, cutting it into a
 * three-character head, one letter and a tail.
 */
#include "ship/AddonLetter.hpp"

namespace ship {

namespace {

// The letter's index when `text` is one capital letter below 'A' + count.
std::optional<int> LetterIndex(std::string_view text, int count) {
  if (text.size() != 1 || text[0] < 'A' || text[0] >= 'A' + count) return std::nullopt;
  return text[0] - 'A';
}

}  // namespace

std::optional<BuyAction> ParseBuyAction(std::string_view action) {
  constexpr std::string_view kAdd = "Add", kSup = "Sup", kUp = "Up", kUp100 = "Up100";
  // substr(4) throws on a text shorter than four characters, so those leave first.
  if (action.size() < kAdd.size() + 1) return std::nullopt;
  const std::string_view head = action.substr(0, 3), letter = action.substr(3, 1), tail = action.substr(4);
  if (head == kAdd) {
    const std::optional<int> index = LetterIndex(letter, kAddonCount);
    if (!index) return std::nullopt;
    if (tail == kUp) return BuyAction{BuyAction::Row::Addon, *index, 1};
    if (tail == kUp100) return BuyAction{BuyAction::Row::Addon, *index, 100};
  } else if (head == kSup && tail == kUp) {
    // Supers are counted to five, so "SupEUp" gives index 4 and "SupFUp" gives nothing.
    if (const std::optional<int> index = LetterIndex(letter, kSuperCount))
      return BuyAction{BuyAction::Row::Super, *index, 1};
  }
  return std::nullopt;
}

}  // namespace ship
