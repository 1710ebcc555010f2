#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Ui.hpp"

namespace scene {

// The desktop's own settings (kept apart from the game's store; the window applies them).
struct DesktopSettings {
  int volume = 80;  // percent of full loudness, 0 … 100
  bool muteWhenUnfocused = false;
  bool fullscreen = false;
  int interfaceScale = 100;  // percent; the window's size is 540 × 960 times this
  bool fewerFlashes = false;
  int frameRateLimit = 0;         // frames a second at most: 30, 60, or 0 for the display's refresh rate
  int unfocusedFrameRate = 30;    // frames a second at most while another window has the focus
  std::string renderer = "auto";  // auto, accelerated or software (see kRenderers)
  // Where the cloud save, leaderboards and achievements go from the next start: this computer (the
  // data directory) or the game-services server at cloudServer (after `orbalune account signin`).
  bool cloudOnServer = false;
  std::string cloudServer = "http://127.0.0.1:8090";
  std::string language;           // "ko" or "en"; empty until the player chose one
  bool offlineProgress = true;    // the time away is played when the game starts again
  // Wall-clock seconds of exact catch-up at most, the rest estimated; unset: the window's 20, the browser's 10.
  std::optional<double> catchUpBudget;
  bool hints = true;                   // the first minutes' hints are shown
  std::vector<std::string> hintsSeen;  // the hints already seen, by name, in the order seen
  bool operator==(const DesktopSettings&) const = default;
};
// A name the first minutes' hints go by ("aim", "upgrade", ...).
bool IsHintName(std::string_view name);
inline constexpr std::array<int, 3> kInterfaceScales = {100, 125, 150};
inline constexpr int kVolumeStep = 10;
inline constexpr std::array<int, 3> kFrameRateLimits = {30, 60, 0};
inline constexpr std::array<std::string_view, 3> kRenderers = {"auto", "accelerated", "software"};

// The settings overlay (the gear button and F1): shows the settings, changes them a step at a time and
// hands every change to `onChange` (the window's, which applies and stores them). Fewer flashes and the
// language are applied to the scene here, so they work headless too. The game keeps running while it is open.
class SettingsPanel : public eng::BehaviourOf<SettingsPanel> {
 public:
  static constexpr std::string_view kTypeName = "SettingsPanel";
  eng::Ref<eng::GameObject> Panel;
  eng::Ref<eng::UiLabel> Txt_Volume, Txt_MuteUnfocused, Txt_Fullscreen, Txt_Flashes, Txt_FrameRate, Txt_DataDir,
      Txt_Cloud, Txt_CloudNote,
      Txt_Language, Txt_Hints;
  eng::Ref<eng::GameObject> Panel_Language;  // the first start's question
  std::array<eng::Ref<eng::UiImage>, kInterfaceScales.size()> Img_Scales;  // the three scale buttons' faces

  std::function<void(const DesktopSettings&)> onChange;
  // Where set (a page, whose sign-in decides where the cloud is), the cloud row asks it instead of switching.
  std::function<void()> onCloud;

  bool Invoke(std::string_view method) override;
  void OnStart() override;
  void Open();
  void Close();
  void VolumeDown();
  void VolumeUp();
  void MuteUnfocusedOnOff();
  void FullscreenOnOff();
  void Scale100();
  void Scale125();
  void Scale150();
  void FlashesOnOff();
  void NextFrameRateLimit();  // 30 → 60 → the display's rate → 30
  void CloudOnOff();          // this computer ↔ the server (from the next start)
  void HintsOnOff();          // the first minutes' hints
  void NextLanguage();        // 한국어 → English → 한국어
  void ChooseKorean();
  void ChooseEnglish();
  // Puts the question which language to use above everything, until it is answered.
  void AskLanguage();

  // Shows these settings and applies fewer flashes, without calling onChange (the window's own start
  // and its F11).
  void Show(const DesktopSettings& settings);
  const DesktopSettings& settings() const { return settings_; }

 private:
  template <class T>
  void Set(T DesktopSettings::*field, T value) {
    DesktopSettings next = settings_;
    next.*field = value;
    Change(next);
  }
  void Change(const DesktopSettings& next);
  void Refresh();
  DesktopSettings settings_;
  bool flashesApplied_ = false;
};

// A path for a label of about `maxWidth` narrow characters (Hangul counts two; the overlay's label holds
// kDataDirWidth): the home directory as "~", and the start cut off with "…" when it is still too long.
inline constexpr size_t kDataDirWidth = 52;
std::string ShortPath(const std::filesystem::path& path, size_t maxWidth = kDataDirWidth);

}  // namespace scene
