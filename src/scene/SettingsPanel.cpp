/*
 * Runs the settings overlay: button presses become changes to one DesktopSettings value, and the
 * labels and scene are brought in line with it. The button methods work out a new value for one
 * member and hand it to Set. Change ignores a value equal to the current one, otherwise shows it
 * and then tells onChange; Show does the same without telling anyone. Both end in Refresh, which
 * rewrites the labels and also applies the language and the calmer effects.
 */
#include "scene/SettingsPanel.hpp"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "guide/Hints.hpp"
#include "platform/Actions.hpp"
#include "platform/GameObject.hpp"
#include "platform/Languages.hpp"
#include "platform/PrefStore.hpp"
#include "platform/Scene.hpp"
#include "platform/Services.hpp"
#include "scene/CalmEffects.hpp"
#include "scene/UiKit.hpp"

namespace scene {

namespace {

const char* OnOff(bool on) {
  return on ? "켜짐" : "꺼짐";
}

// Code points of UTF-8 text with their display widths: one for ASCII, two for the rest (Hangul).
struct Glyph {
  // The start is a byte offset into the text, while the width counts display columns.
  size_t start, width;
};
std::vector<Glyph> Glyphs(std::string_view text) {
  std::vector<Glyph> glyphs;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a glyph starts at its
  // first byte. For "a가" the result is {0, 1} and {1, 2}, though the second character takes three
  // bytes.
  for (size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80)
      glyphs.push_back({i, static_cast<unsigned char>(text[i]) < 0x80 ? 1u : 2u});
  return glyphs;
}

}  // namespace

bool IsHintName(std::string_view name) {
  return guide::HintNamed(name).has_value();
}

std::string ShortPath(const std::filesystem::path& path, size_t maxWidth) {
  std::string text = path.string();
  if (const char* home = std::getenv("HOME"); home && *home) {
    // The slash added for the comparison keeps a longer sibling name from matching: with home
    // /home/me, /home/me/x becomes ~/x but /home/media/x stays whole.
    const std::string prefix = std::filesystem::path(home).lexically_normal().string();
    if (text == prefix || (text.rfind(prefix + "/", 0) == 0 && prefix != "/"))
      text = '~' + text.substr(prefix.size());
  }
  // Measured after the home folder is shortened, so a path that fits thanks to the ~ is not cut.
  const std::vector<Glyph> glyphs = Glyphs(text);
  size_t width = 0;
  for (const Glyph& g : glyphs) width += g.width;
  if (width <= maxWidth) return text;
  // Keep the end (the folder's own name), as much as fits after the ellipsis.
  const std::string ellipsis = "…";
  size_t kept = 0, from = text.size();
  // Walks back from the end; the 2 is the ellipsis's own width. With maxWidth 10, "~/games/saves"
  // (13 wide) keeps "es/saves", and the cut at the slash then gives "…/saves". A last name too
  // long to fit has no slash left and is cut inside the name.
  for (auto g = glyphs.rbegin(); g != glyphs.rend() && kept + g->width + 2 <= maxWidth; ++g) {
    kept += g->width;
    from = g->start;
  }
  // Cut at a folder boundary when one is left in what fits.
  if (const size_t slash = text.find('/', from); slash != std::string::npos) from = slash;
  return ellipsis + text.substr(from);
}

// Buttons reach these methods by name, so a renamed or added action needs its entry here too.
bool SettingsPanel::Invoke(std::string_view method) {
  return eng::Dispatch(this, method,
                       {{"Open", &SettingsPanel::Open},
                        {"Close", &SettingsPanel::Close},
                        {"VolumeDown", &SettingsPanel::VolumeDown},
                        {"VolumeUp", &SettingsPanel::VolumeUp},
                        {"MuteUnfocusedOnOff", &SettingsPanel::MuteUnfocusedOnOff},
                        {"FullscreenOnOff", &SettingsPanel::FullscreenOnOff},
                        {"Scale100", &SettingsPanel::Scale100},
                        {"Scale125", &SettingsPanel::Scale125},
                        {"Scale150", &SettingsPanel::Scale150},
                        {"FlashesOnOff", &SettingsPanel::FlashesOnOff},
                        {"NextFrameRateLimit", &SettingsPanel::NextFrameRateLimit},
                        {"NextLanguage", &SettingsPanel::NextLanguage},
                        {"CloudOnOff", &SettingsPanel::CloudOnOff},
                        {"HintsOnOff", &SettingsPanel::HintsOnOff},
                        {"ChooseKorean", &SettingsPanel::ChooseKorean},
                        {"ChooseEnglish", &SettingsPanel::ChooseEnglish}});
}

void SettingsPanel::OnStart() {
  Refresh();
}

// The data directory is written only while the overlay shows it: the labels of a run (its summary)
// stay the same wherever its data lives.
void SettingsPanel::Open() {
  if (Txt_DataDir) {
    // Without a store, or with one that has no file, there is no folder to show and the label says
    // so.
    const eng::PrefStore* prefs = scene().services().prefs;
    if (prefs && !prefs->File().empty())
      Txt_DataDir->SetPlain(ShortPath(std::filesystem::absolute(prefs->File()).parent_path()));
    else
      Txt_DataDir->Say("저장하지 않음 (메모리에만)");
  }
  if (Panel) Panel->SetActive(true);
}
void SettingsPanel::Close() {
  if (Txt_DataDir) Txt_DataDir->SetPlain({});
  if (Panel) Panel->SetActive(false);
}

void SettingsPanel::VolumeDown() {
  // Clamped, so a step larger than what is left lands exactly on 0; VolumeUp does the same at 100.
  Set(&DesktopSettings::volume, std::max(0, settings_.volume - kVolumeStep));
}
void SettingsPanel::VolumeUp() {
  Set(&DesktopSettings::volume, std::min(100, settings_.volume + kVolumeStep));
}
void SettingsPanel::MuteUnfocusedOnOff() {
  Set(&DesktopSettings::muteWhenUnfocused, !settings_.muteWhenUnfocused);
}
void SettingsPanel::FullscreenOnOff() {
  Set(&DesktopSettings::fullscreen, !settings_.fullscreen);
}
void SettingsPanel::Scale100() {
  // The three scale buttons pick from the table by position, and Refresh pairs Img_Scales with it
  // the same way, so the order of both must match.
  Set(&DesktopSettings::interfaceScale, kInterfaceScales[0]);
}
void SettingsPanel::Scale125() {
  Set(&DesktopSettings::interfaceScale, kInterfaceScales[1]);
}
void SettingsPanel::Scale150() {
  Set(&DesktopSettings::interfaceScale, kInterfaceScales[2]);
}
void SettingsPanel::FlashesOnOff() {
  Set(&DesktopSettings::fewerFlashes, !settings_.fewerFlashes);
}

void SettingsPanel::NextFrameRateLimit() {
  const auto* at = std::find(kFrameRateLimits.begin(), kFrameRateLimits.end(), settings_.frameRateLimit);
  // A limit that is not in the list starts again at the first entry. After the last one the modulo
  // wraps around: with three entries, index 2 gives 3, and 3 % 3 is 0.
  const size_t next = at == kFrameRateLimits.end() ? 0 : static_cast<size_t>(at - kFrameRateLimits.begin() + 1);
  Set(&DesktopSettings::frameRateLimit, kFrameRateLimits[next % kFrameRateLimits.size()]);
}

void SettingsPanel::CloudOnOff() {
  // When a handler is set it takes over the press completely, and the setting is not changed here.
  if (onCloud) return onCloud();
  Set(&DesktopSettings::cloudOnServer, !settings_.cloudOnServer);
}

void SettingsPanel::HintsOnOff() {
  Set(&DesktopSettings::hints, !settings_.hints);
}

void SettingsPanel::NextLanguage() {
  // Starts from the language the texts use now, because settings_.language can be empty.
  const auto* at = std::find(eng::kLanguages.begin(), eng::kLanguages.end(), scene().services().texts.language());
  const size_t next = at == eng::kLanguages.end() ? 0 : static_cast<size_t>(at - eng::kLanguages.begin() + 1);
  Set(&DesktopSettings::language, std::string(eng::kLanguages[next % eng::kLanguages.size()]));
}
// The question closes even if Korean is already in use, since the panel is hidden before the
// setting is touched.
void SettingsPanel::ChooseKorean() {
  if (Panel_Language) Panel_Language->SetActive(false);
  Set(&DesktopSettings::language, std::string("ko"));
}
void SettingsPanel::ChooseEnglish() {
  if (Panel_Language) Panel_Language->SetActive(false);
  Set(&DesktopSettings::language, std::string("en"));
}
// Not in the Invoke table, so it is called directly rather than by a button's name. Either choice
// closes the panel again.
void SettingsPanel::AskLanguage() {
  if (Panel_Language) Panel_Language->SetActive(true);
}

// Takes over settings without calling onChange, for values that the listener need not hear about.
void SettingsPanel::Show(const DesktopSettings& settings) {
  settings_ = settings;
  Refresh();
}

void SettingsPanel::Change(const DesktopSettings& next) {
  if (next == settings_) return;
  // The new settings are stored and applied before the callback runs, so the listener sees a panel
  // that already agrees with them.
  Show(next);
  if (onChange) onChange(settings_);
}

// Each label is optional and skipped when not set. Repeated calls are harmless: the language and
// the effects are touched only when they differ from what is applied.
void SettingsPanel::Refresh() {
  if (Txt_Volume) Txt_Volume->SetPlain(std::to_string(settings_.volume) + "%");
  if (Txt_MuteUnfocused) Txt_MuteUnfocused->Say(OnOff(settings_.muteWhenUnfocused));
  if (Txt_Fullscreen) Txt_Fullscreen->Say(OnOff(settings_.fullscreen));
  if (Txt_Flashes) Txt_Flashes->Say(OnOff(settings_.fewerFlashes));
  if (Txt_Hints) Txt_Hints->Say(OnOff(settings_.hints));
  if (Txt_FrameRate) {
    // A limit of 0 or less means no number to show, so a word stands in its place.
    if (settings_.frameRateLimit > 0) Txt_FrameRate->SetPlain(std::to_string(settings_.frameRateLimit));
    else Txt_FrameRate->Say("화면");
  }
  if (Txt_Cloud) Txt_Cloud->Say(settings_.cloudOnServer ? "서버" : "이 컴퓨터");
  if (Txt_CloudNote)
    Txt_CloudNote->Say(settings_.cloudOnServer
                           ? eng::LocalText("{0} · 다음 실행부터", {eng::LocalText(ShortPath(settings_.cloudServer, 30))})
                           : eng::LocalText("데이터 폴더 · 다음 실행부터"));
  eng::Texts& texts = scene().services().texts;
  // An empty or unknown language leaves the current one in use. The switch comes before the
  // language label below, which therefore names the new language.
  if (!settings_.language.empty() && settings_.language != texts.language() && eng::IsLanguage(settings_.language)) {
    eng::UseLanguage(texts, settings_.language);
    eng::RefreshTexts(scene());
  }
  if (Txt_Language) Txt_Language->SetPlain(texts.language() == "en" ? "English" : "한국어");
  for (size_t i = 0; i < kInterfaceScales.size(); ++i)
    if (Img_Scales[i])
      Img_Scales[i]->color =
          settings_.interfaceScale == kInterfaceScales[i] ? theme::kButtonGo : theme::kButton;
  // Refresh runs on every change, while switching the effects walks all the scene's objects.
  // Remembering the applied state limits that walk to real changes.
  if (settings_.fewerFlashes != flashesApplied_) {
    UseFewerFlashes(scene(), settings_.fewerFlashes);
    flashesApplied_ = settings_.fewerFlashes;
  }
}

}  // namespace scene
