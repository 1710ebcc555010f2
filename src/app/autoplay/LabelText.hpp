#pragma once
#include <optional>
#include <string_view>
#include <vector>

namespace app {

// Numbers as a player reads them off the game's labels: digits with "," group separators and an
// optional "." fraction ("1,234원", "2.00", "1555,000,000원"); a "-" right before the first digit makes
// it negative ("-1,500원", but not the bullet of "- 자금 : 5"); the Korean unit "만" right after a
// number multiplies it by 10,000 ("650만" is 6,500,000).
std::vector<double> NumbersIn(std::string_view text);
// The index-th number of the text; none when the text holds fewer.
std::optional<double> NumberIn(std::string_view text, size_t index = 0);

bool Contains(std::string_view text, std::string_view part);

}  // namespace app
