#pragma once
#include <cstdint>
#include <string_view>

#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/Ui.hpp"

namespace scene {

// What a time away brought, as the welcome-back panel lists it.
struct AwayShown {
  double awaySeconds = 0;       // how long the player was away (as measured)
  double exactSeconds = 0;      // played by the game's own loop
  double estimatedSeconds = 0;  // credited from the played stretch's rates
  double money = 0;              // the change of the funds
  double earned = 0, lost = 0;   // what kills paid, what hits took
  int64_t kills = 0, reached = 0, stones = 0, powerStones = 0, starsMet = 0;
  float lightYear = 0;           // where the ship was parked
  int64_t stonesWaiting = 0;     // rocks to break now
};

// The catch-up of time away on screen: while it plays, a modal panel with its progress (the time played
// of the span, its speed, the time left) and a skip button, which takes every click meant for the run;
// when it ends, the welcome-back card with what it brought.
class AwayPanel : public eng::BehaviourOf<AwayPanel> {
 public:
  static constexpr std::string_view kTypeName = "AwayPanel";
  eng::Ref<eng::GameObject> Panel_CatchUp, Panel_Welcome;
  eng::Ref<eng::UiLabel> Txt_CatchUp, Txt_Welcome, Txt_WelcomeGains;
  eng::Ref<eng::UiImage> Img_CatchUpBar;

  bool Invoke(std::string_view method) override;
  void Skip() { skipAsked = true; }
  void Close();

  // The modal progress panel (shown from its first call until HideProgress).
  void ShowProgress(double playedSeconds, double totalSeconds, double speed, double secondsLeft);
  void HideProgress();
  void ShowWelcome(const AwayShown& away);
  bool WelcomeShown() const;
  // The welcome-back card's lines of what the time away brought, in the player's words.
  static eng::LocalText GainsText(const AwayShown& away);

  bool skipAsked = false;  // the skip button was pressed; the catch-up reads it
};

}  // namespace scene
