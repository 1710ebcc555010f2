#pragma once
#include "platform/Messages.hpp"

namespace app {

// The context this program hands the engine layer for its messages ("orbalune: preference store ...").
inline eng::Messages AppMessages() { return eng::Messages("orbalune"); }

}  // namespace app
