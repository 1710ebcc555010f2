#pragma once
#include <array>
#include <deque>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/autoplay/Hands.hpp"
#include "app/autoplay/Screen.hpp"
#include "app/autoplay/UpgradeModel.hpp"
#include "platform/Ref.hpp"
#include "platform/Scene.hpp"
#include "run/GMMove.hpp"

namespace app {

// A player for headless runs that uses only what a real player has: it knows which screen is up (the run
// controller's screen state), looks at the screen (labels, panels, pictures, the objects in view) and
// acts with the player's inputs (Hands). It never writes the
// game's state. It passes the title and the comic, aims at the nearest threat, travels away from Earth
// while its weapons keep up and back when meteors get through too often, shops for the upgrade that
// adds the most damage per unit of price, breaks rocks, takes the planet quests it can win, fires the
// BigBang on crowds and the Barrier as a star shower arrives, and warps once it owns super E. It keeps
// no randomness of its own, so a run is the same for the same seed.
class Autoplayer {
 public:
  // `log`: where every input goes as a script line with its reason (null: no log).
  Autoplayer(eng::Scene& scene, std::ostream* log);

  // Looks and acts between two frames, at `seconds` of the device clock.
  void Play(double seconds);

 private:
  enum class Movement { Stop = 0, Up = 1, Down = 2, UpFast = 3, DownFast = 4 };

  // A quest is taken when its boss falls in this many seconds of fire, by the player's reckoning, once it
  // is in view: the giant then needs about six minutes to reach the ship.
  static constexpr double kQuestFightSeconds = 240;

  struct Tally {
    double at;  // live seconds
    double count;
  };

  struct Quest {
    int area = 0;           // 1 … 5, as the stop button's picture shows it
    double lightYears = 0;  // where the planet's window is
    std::string planet;
    double readyAt = 0;    // live seconds when it can be offered again, as far as the player knows
    double hitPoints = 0;  // its boss's, once read in an offer (0: not seen yet)
    double armour = 1;     // share of a hit its boss lets through
    std::optional<double> efficiency = std::nullopt;  // share of the reckoned damage that landed on it
  };

  // A quest fight in progress, to learn how fast bosses really fall.
  struct Fight {
    int area;
    std::optional<double> inView;  // live seconds when the giant came into view
    double hitPoints;              // the middle of the offer's range
    double reckoned;               // single-target damage a second the model gave
  };

  // Screens and dialogs that take the whole input, most urgent first; true when one was handled.
  bool HandleDialogs();
  void HandleQuestOffer();
  void HandleQuestResult();
  void HandleWarpWindow();

  // The shop, one tap at a time: rocks first, then warp range after a quest reward, then upgrades, then a
  // penetration row the upgrade plan chose, then close.
  void Shop();
  bool ShopRocks();
  bool ShopUpgrades();
  bool ShopWarpRange();
  bool ShopSupers();
  void ReadSupers();
  // Whether `share` of the money pays for the super row's next level, stones included.
  bool SuperAffordable(int super, double share) const;
  void ReadShopRows();
  bool GoToPage(int page);
  int ShownPage() const;

  // The run itself.
  void Field();
  void Observe();
  void Aim();
  bool UseSkills();
  bool WantShop() const;
  void Travel();
  bool QuestErrand();
  void HoldFrontier();
  void MoveToward(double target, const std::string& why);
  void SetMovement(Movement movement, const std::string& why);
  bool WarpTo(double target, const std::string& why);

  bool Press(std::string_view action, const std::string& why);
  // Seconds the boss of a quest takes to fall, as far as the player can tell (0: not known yet).
  double FightSeconds(const Quest& quest) const;
  PlanGoals Goals() const;
  Firepower Fire(double armour) const { return Reckon(shop_.levels, armour); }
  double EventsSince(const std::deque<Tally>& events, double window) const;
  GMMove::Screen ScreenUp() const;
  bool RunLooksLive() const;
  int AreaShown() const;

  Screen screen_;
  eng::Ref<GMMove> run_;  // which screen is up
  Hands hands_;
  double now_ = 0;       // device seconds
  double live_ = 0;      // seconds of live play seen so far
  double nextLook_ = 0;  // device seconds of the next look
  double lastLook_ = 0;
  bool wasLive_ = false;
  int tapsThisVisit_ = 0;

  // What the player remembers.
  ShopReading shop_;
  std::array<int, kShopRows> rowPage_{};  // page of each upgrade row, 0 until seen
  std::set<int> pagesSeen_;
  double savingFor_ = 0;        // money to have before the next shop visit
  double lastShop_ = -1e9;      // live seconds of the last visit
  double barrierSeconds_ = 1;   // duration shown in the barrier booster's row
  double warpRange_ = 0;        // "- 최대 X광년" of super E
  bool rewardToSpend_ = false;  // a quest was won since the last visit
  std::array<Quest, 5> quests_;
  std::optional<int> errand_;  // index into quests_ while on the way to a quest
  std::optional<Fight> fight_;
  double questEfficiency_;  // share of the reckoned single-target damage that lands, any quest
  double income_ = 0;       // money a live second, between shop visits
  double moneyAfterShop_ = 0;

  // The visit in progress.
  struct Visit {
    bool rocksDone = false, upgradesDone = false;
    std::optional<int> superWanted;                  // a penetration row the damage plan chose
    std::optional<std::pair<int, int32_t>> attempt;  // row and level of the last purchase pressed
  };
  std::optional<Visit> visit_;

  // Movement and the frontier.
  Movement movement_ = Movement::Stop;
  double lightYears_ = 0;
  double frontier_ = 0;  // the distance it means to hold
  bool frontierKnown_ = false;
  double lastRetreat_ = -1e9;  // live seconds
  double lastAdvance_ = -1e9;
  double retreatDps_ = 0;
  std::optional<double> lastKills_;
  std::deque<Tally> losses_, kills_;  // loss texts seen and meteors destroyed, as they happened

  // Aim and skills.
  std::vector<Sighting> mobs_, stars_;
  std::optional<core::Vec2> pointer_;
  double showerUntil_ = -1;     // live seconds: a shower was announced and may still arrive
  bool barrierRaised_ = false;  // for the shower announced
  bool starsSeen_ = false;
  double lastStarDistance_ = 0;
  double lastStarLook_ = 0;

  // The warp window in progress.
  std::optional<double> warpTarget_;
  bool warpTyped_ = false;
};

}  // namespace app
