#pragma once
#include <string>

#include "core/Color.hpp"
#include "core/Vec3.hpp"
#include "platform/Texts.hpp"

namespace eng {
class Scene;
}

// Money that meteors and stars pay or cost: computed in single precision, shown unrounded as a
// floating text, applied rounded half to even within the money's floor and cap.
namespace meteors {

// moneyAdd × base × min(lightYear, maxLY) + base.
float Reward(float moneyAdd, float base, float lightYear, float maxLY);
// moneyAdd × factor × lightYear; the distance is not capped.
float Penalty(float moneyAdd, float factor, float lightYear);

// A floating text from the scene's text pool (meteors/EffectPools.hpp).
void ShowText(const eng::Scene& scene, core::Color colour, const eng::LocalText& text, core::Vec3 where);
// Shows the amount in yellow ("#,##0원") and adds it to the wallet of the scene's state.
void Pay(eng::Scene& scene, float amount, core::Vec3 where);
// Shows the amount in red ("-#,##0원") and takes it from that wallet.
void Charge(eng::Scene& scene, float amount, core::Vec3 where);

}  // namespace meteors
