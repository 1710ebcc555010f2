#pragma once
#include <string_view>

#include "platform/Component.hpp"

namespace scene {

// Marks an interface object as a panel (a dialog, a menu tab, a screen) for tools and summaries.
class PanelMark : public eng::ComponentOf<PanelMark> {
 public:
  static constexpr std::string_view kTypeName = "PanelMark";
};

}  // namespace scene
