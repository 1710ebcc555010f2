#include "app/web/WebSettings.hpp"

#include <emscripten.h>

#include <optional>
#include <utility>

#include "app/desktop/Settings.hpp"
#include "guide/GuideMove.hpp"
#include "platform/ServicesAccount.hpp"
#include "platform/Ui.hpp"

namespace app::web {
namespace {

// The page's own words on its storage, in the language it shows (it says them again after each change);
// until it has, the game's own.
std::optional<std::string>& StorageText() {
  static std::optional<std::string> text;
  return text;
}

EM_JS(int, PageFocused, (), { return Module.orbaluneFocused() ? 1 : 0; });
// 1 when the browser names a first language other than Korean ("en-US"), 0 for Korean or none.
EM_JS(int, BrowserPrefersAnotherLanguage, (), {
  const language = (navigator.languages && navigator.languages[0]) || navigator.language || "";
  return language !== "" && !language.toLowerCase().startsWith("ko") ? 1 : 0;
});
EM_JS(int, PageFullscreen, (), { return Module.orbaluneIsFullscreen() ? 1 : 0; });
EM_JS(void, PageSetFullscreen, (int on), { Module.orbaluneSetFullscreen(!!on); });
EM_JS(void, PageOpenAccount, (), { Module.orbaluneOpenAccount(); });
// Frames a second the page draws at most (0: the display's rate).
EM_JS(void, PageFrameRate, (int limit), { Module.orbaluneFrameRate(limit); });
// The page's own texts follow the game's language ("ko", "en").
EM_JS(void, PageLanguage, (const char* code), { Module.orbaluneLanguage(UTF8ToString(code)); });

}  // namespace

WebSettings::WebSettings(eng::sdl::SdlAudio& audio, scene::DesktopSettings stored, std::filesystem::path file,
                         std::ostream& log)
    : audio_(audio), stored_(stored), file_(std::move(file)), log_(log) {
  stored_.interfaceScale = 100;
}

// The overlay and the guide may outlive the settings (the game is torn down after them): they stop
// calling back.
WebSettings::~WebSettings() {
  if (guide_) guide_->onHintsChange = nullptr;
  if (!panel_) return;
  panel_->onChange = nullptr;
  panel_->onCloud = nullptr;
}

eng::LocalText WebSettings::CloudNote() const {
  if (!stored_.cloudOnServer) return "이 브라우저 · 눌러서 서버에 로그인";
  const std::optional<eng::ServicesAccount> kept = eng::LoadServicesAccount(file_.parent_path());
  if (!kept || kept->server != stored_.cloudServer) return "로그인하지 않음 · 눌러서 로그인";
  return eng::LocalText("{0} · {1}", {eng::LocalText(scene::ShortPath(kept->account, 14)),
                                      eng::LocalText(scene::ShortPath(kept->server, 26))});
}

void WebSettings::SetStorageText(std::string text) {
  StorageText() = std::move(text);
}

void WebSettings::Attach(eng::Scene& scene) {
  audio_.SetMasterVolume(static_cast<float>(stored_.volume) / 100.0f);
  PageFrameRate(stored_.frameRateLimit);
  stored_.fullscreen = PageFullscreen() != 0;
  if (auto* title = scene.FindByName("Lbl_DataDir"))
    if (auto* label = title->GetComponent<eng::UiLabel>()) label->Say("저장 위치");
  // The page's fullscreen is its button or the row: no F11 of its own.
  if (auto* row = scene.FindByName("Lbl_Fullscreen"))
    if (auto* label = row->GetComponent<eng::UiLabel>()) label->Say("전체 화면");
  guide_ = scene.FindObjectOfType<GuideMove>();
  if (guide_) {
    guide_->HintsOn = stored_.hints;
    guide_->HintsSeen = {stored_.hintsSeen.begin(), stored_.hintsSeen.end()};
    // A hint closed by its × is a tap, whose frame writes the saved folder to IndexedDB at once.
    guide_->onHintsChange = [this] {
      if (app::desktop::KeepHintsSeen(guide_->HintsSeen, stored_.hintsSeen))
        app::desktop::SaveSettings(file_, stored_, log_);
    };
  }
  panel_ = scene.FindObjectOfType<scene::SettingsPanel>();
  if (!panel_) return;
  // Asked once, where the browser names another language than Korean; the answer is stored.
  const bool ask = stored_.language.empty() && BrowserPrefersAnotherLanguage() != 0;
  panel_->Show(stored_);
  panel_->onChange = [this](const scene::DesktopSettings& next) { Apply(next); };
  // The cloud is where the page signed in: its row opens the page's sign-in.
  panel_->onCloud = [] { PageOpenAccount(); };
  cloudNote_ = CloudNote();
  if (!stored_.language.empty()) PageLanguage(scene.services().texts.language().c_str());
  if (ask) panel_->AskLanguage();
}

void WebSettings::Apply(scene::DesktopSettings next) {
  next.interfaceScale = 100;
  next.hintsSeen = stored_.hintsSeen;  // the hints keep these, not the overlay
  if (guide_) guide_->HintsOn = next.hints;
  if (next.volume != stored_.volume) audio_.SetMasterVolume(static_cast<float>(next.volume) / 100.0f);
  if (next.fullscreen != stored_.fullscreen) PageSetFullscreen(next.fullscreen);
  if (next.frameRateLimit != stored_.frameRateLimit) PageFrameRate(next.frameRateLimit);
  const bool languageChanged = next.language != stored_.language && !next.language.empty();
  const bool scaleAsked = next.interfaceScale != stored_.interfaceScale;
  stored_ = next;
  if (scaleAsked && panel_) panel_->Show(stored_);
  app::desktop::SaveSettings(file_, stored_, log_);
  if (languageChanged && panel_) PageLanguage(panel_->scene().services().texts.language().c_str());
}

void WebSettings::UseServer(const std::optional<std::string>& server) {
  scene::DesktopSettings next = stored_;
  next.cloudOnServer = server.has_value();
  if (server) next.cloudServer = *server;
  Apply(next);
  if (panel_) panel_->Show(stored_);
}

void WebSettings::BeforeFrame(eng::Scene&, double) {
  const bool fullscreen = PageFullscreen() != 0;
  if (panel_ && fullscreen != stored_.fullscreen) {  // the page's button, or Esc leaving it
    stored_.fullscreen = fullscreen;
    panel_->Show(stored_);
    app::desktop::SaveSettings(file_, stored_, log_);
  }
  audio_.SetMuted(stored_.muteWhenUnfocused && PageFocused() == 0);
  if (PanelShown() && panel_->Txt_CloudNote) panel_->Txt_CloudNote->Say(cloudNote_);
  // The cloud of a page that signed in nowhere is this browser's, not a computer's.
  if (PanelShown() && panel_->Txt_Cloud && !stored_.cloudOnServer) panel_->Txt_Cloud->Say("이 브라우저");
  if (PanelShown() && panel_->Txt_DataDir) {
    eng::UiLabel& row = *panel_->Txt_DataDir;
    if (!StorageText()) row.Say("브라우저 저장소 (IndexedDB)");
    else if (row.local || row.text != *StorageText()) row.SetPlain(*StorageText());
  }
}

bool WebSettings::PanelShown() const {
  return panel_ && panel_->Panel && panel_->Panel->activeInHierarchy();
}

}  // namespace app::web

extern "C" EMSCRIPTEN_KEEPALIVE void orbalune_storage_text(const char* text) {
  app::web::WebSettings::SetStorageText(text);
}
