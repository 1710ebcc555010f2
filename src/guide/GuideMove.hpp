#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "guide/Hints.hpp"
#include "guide/IncomeMeter.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Texts.hpp"
#include "platform/Ui.hpp"

class GMMove;
class PlayerMove;

// What the player is told around the rules, never part of them: the first minutes' hints, the income
// of the last minute, the rocks waiting on the menu button, the warning when hits cost more than the
// kills pay, the quest giant's health and short notes (toasts) such as a cloud save's result. It reads
// the run and the ship and writes only its own interface objects.
class GuideMove : public eng::BehaviourOf<GuideMove> {
 public:
  static constexpr std::string_view kTypeName = "GuideMove";
  using Hint = guide::Hint;
  using IncomeMeter = guide::IncomeMeter;

  // References set by the scene.
  eng::Ref<GMMove> GM;
  eng::Ref<PlayerMove> Player;
  eng::Ref<eng::GameObject> Menu_Upgrade, Menu_Stone;  // the menu's tabs
  eng::Ref<eng::UiLabel> Txt_Income;
  eng::Ref<eng::GameObject> Badge_Rocks;
  eng::Ref<eng::UiLabel> Txt_Rocks;
  eng::Ref<eng::GameObject> Panel_LossWarn;
  eng::Ref<eng::GameObject> Panel_Hint;
  eng::Ref<eng::UiLabel> Txt_Hint;
  // The marks beside what a hint points at: the menu button, the upgrade tab, the basic weapon's
  // button, the rock tab, the Up button.
  eng::Ref<eng::GameObject> Mark_Menu, Mark_UpgradeTab, Mark_BasicUp, Mark_StoneTab, Mark_MoveUp;
  eng::Ref<eng::GameObject> Panel_Toast;
  eng::Ref<eng::UiLabel> Txt_Toast;
  eng::Ref<eng::GameObject> Panel_GiantHp;
  eng::Ref<eng::UiImage> Img_GiantHp;
  // Panels of the interface over the run (the welcome-back card, the settings): no hint or warning
  // shows while one is up.
  std::vector<eng::Ref<eng::GameObject>> Covers;

  // The hints the player has seen (HintName), and the one switch that turns them all off. Kept by
  // the window's settings, which `onHintsChange` tells of each change.
  guide::HintNames HintsSeen;
  bool HintsOn = true;
  std::function<void()> onHintsChange;

  bool Invoke(std::string_view method) override;
  void OnFixedStep() override;
  void OnFrame() override;

  void CloseHint();  // the hint's close button: seen
  // A short note that fades after a few seconds: green for what was done, red for what was not.
  void Toast(eng::LocalText text, bool done = true);

  const IncomeMeter& Income() const { return income_; }
  std::optional<Hint> HintShown() const { return hint_; }
  bool LossWarningShown() const;

 private:
  void MarkSeen(Hint hint);
  void ShowIncome();
  void ShowRocks();
  void DecideLossWarning(double seconds);
  void DecideHint(double seconds);
  // The run's screen as a frame shows it: asked once a frame.
  struct Up {
    bool live = false, menu = false, questFight = false;
  };
  Up ScreenUp() const;
  void ShowHint(Up up);
  void SayHint(Hint hint, bool menu);
  void ShowGiantHealth(Up up);
  void FadeToast(float dt);
  int Levels() const;
  bool Playing() const;
  bool Covered() const;

  IncomeMeter income_;
  double playedSeconds_ = 0;
  std::optional<Hint> hint_;
  double hintSeconds_ = 0;   // of play the current hint has been up
  int levelsAtHint_ = -1;    // upgrade levels when the upgrade hint came up
  double warnSeconds_ = 0;   // the warning stays up at least this much longer
  int rocksShown_ = -1;
  double toastSeconds_ = 0;
  uint64_t giantSerial_ = 0;
  double giantMaxHp_ = 0;
};
