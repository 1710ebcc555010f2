#pragma once
#include <string>

#include "core/Color.hpp"
#include "core/Vec3.hpp"
#include "platform/Texts.hpp"

class GMMove;
class PlayerMove;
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

// The ship's PlayerMove on the object tagged "Player", looked up now; null when there is none.
PlayerMove* FindPlayer(const eng::Scene& scene);

// A floating text from the text pool on the run controller's object.
void ShowText(GMMove& gm, core::Color colour, const eng::LocalText& text, core::Vec3 where);
// Shows the amount in yellow ("#,##0원") and adds it to the ship's money.
void Pay(GMMove& gm, PlayerMove& player, float amount, core::Vec3 where);
// Shows the amount in red ("-#,##0원") and takes it from the ship's money.
void Charge(GMMove& gm, PlayerMove& player, float amount, core::Vec3 where);

}  // namespace meteors
