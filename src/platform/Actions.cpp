/*
 * Splits at the first dot only: "A.B.C" gives "A" and "B.C", while "Die" gives an empty type and
 * "Die".
 */
#include "platform/Actions.hpp"

namespace eng {

std::pair<std::string_view, std::string_view> SplitAction(std::string_view qualified) {
  const size_t dot = qualified.find('.');
  if (dot == std::string_view::npos) return {{}, qualified};
  return {qualified.substr(0, dot), qualified.substr(dot + 1)};
}

}  // namespace eng
