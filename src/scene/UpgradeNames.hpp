#pragma once
#include <array>

#include "ship/AddonLetter.hpp"

namespace scene {

// The seventeen upgrades by shop row, as the menu names them: the basic weapon, then add-ons A to P.
inline constexpr std::array<const char*, ship::kShopRows> kUpgradeNames = {
    "기본 무기",     "보조 무기",  "GPS 추적 미사일", "기폭 미사일", "플라즈마 레이저", "후방 무기",
    "소형 인공위성", "EMP 충격파", "자기장 방출기",   "측방 무기",   "미니 로봇",       "파워 샷건",
    "냉동탄",        "치명타",     "미니 로봇 2호",   "빅뱅 강화",   "배리어 강화",
};

}  // namespace scene
