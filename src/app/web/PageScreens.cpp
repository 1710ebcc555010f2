/*
 * Fits the game's screens to a browser page: the window-size setting is taken out, the exit
 * question is reworded, and prompts speak of clicking or touching to suit the player's pointing.
 * Attach finds the objects and must come first, as BeforeFrame does nothing until then.
 * BeforeFrame then passes each change of pointing to Follow, which rewords the prompts and shows
 * or hides the key hints.
 */
#include "app/web/PageScreens.hpp"

#include <algorithm>
#include <string_view>

#include "platform/GameObject.hpp"

namespace app::web {

namespace {

constexpr std::string_view kClickTheHammer = "암석을 까려면 망치를 클릭!!";
constexpr std::string_view kTouchTheHammer = "암석을 까려면 망치를 터치!!";

// Looks at the object and its direct children, no deeper. Null goes in and comes out, so a failed
// FindByName can be passed straight on.
eng::UiLabel* LabelOf(eng::GameObject* object) {
  if (object == nullptr) return nullptr;
  if (auto* label = object->GetComponent<eng::UiLabel>()) return label;
  for (eng::GameObject* child : object->children())
    if (auto* label = child->GetComponent<eng::UiLabel>()) return label;
  return nullptr;
}

void Hide(eng::Scene& scene, std::string_view name) {
  if (eng::GameObject* object = scene.FindByName(name)) object->SetActive(false);
}

// The settings' window-size row goes, the rows below it move up into its place and the card is as much
// shorter.
void DropScaleRow(eng::Scene& scene) {
  eng::GameObject* row = scene.FindByName("Lbl_Scale");
  const eng::UiRect* rowRect = row != nullptr ? row->GetComponent<eng::UiRect>() : nullptr;
  if (rowRect == nullptr || row->parent() == nullptr) return;
  const float top = rowRect->offsetMin.y;
  for (std::string_view name : {"Lbl_Scale", "But_Scale100", "But_Scale125", "But_Scale150"}) Hide(scene, name);
  // Finds the nearest row below; the margin of 8 keeps items level with the removed row from
  // counting. With tops at 100, 160 and 220, `next` is 160 and the lower two move by 60 to 100 and
  // 160. Zero means none was found.
  float next = 0;
  for (const eng::GameObject* below : row->parent()->children())
    if (const auto* rect = below->GetComponent<eng::UiRect>(); rect != nullptr && rect->offsetMin.y > top + 8)
      next = next == 0 ? rect->offsetMin.y : std::min(next, rect->offsetMin.y);
  if (next == 0) return;
  for (eng::GameObject* below : row->parent()->children())
    if (auto* rect = below->GetComponent<eng::UiRect>(); rect != nullptr && rect->offsetMin.y > top + 8) {
      // Both edges move by the same amount, so the row keeps its height.
      rect->offsetMin.y -= next - top;
      rect->offsetMax.y -= next - top;
    }
  if (auto* card = row->parent()->GetComponent<eng::UiRect>()) card->offsetMax.y -= next - top;
}

}  // namespace

void PageScreens::Attach(eng::Scene& scene, Pointing pointing) {
  DropScaleRow(scene);
  tapToStart_ = LabelOf(scene.FindByName("Lbl_TapToStart"));
  rockResult_ = LabelOf(scene.FindByName("Txt_Result"));
  settingsKeys_ = scene.FindByName("Lbl_SettingsKeys");
  helpKeys_ = scene.FindByName("Lbl_HelpKeys");
  if (eng::UiLabel* exit = LabelOf(scene.FindByName("Lbl_Exit")))
    exit->Say("타이틀 화면으로 나갈까요?\n진행 상황은 이 브라우저에 저장됩니다.");
  if (eng::UiLabel* quit = LabelOf(scene.FindByName("But_ExitYes"))) quit->Say("나가기");
  attached_ = true;
  // Called directly, since BeforeFrame would skip it if `pointing` equals the value already held.
  Follow(pointing);
}

void PageScreens::BeforeFrame(Pointing pointing) {
  if (!attached_) return;
  if (pointing != pointing_) Follow(pointing);
  // The rock's prompt comes back after each blow in the game's words: the page's, when touched.
  if (eng::UiLabel* rock = rockResult_.Get(); rock != nullptr && pointing_ == Pointing::Touch && rock->local &&
                                              rock->local->id == kClickTheHammer)
    rock->Say(eng::LocalText(kTouchTheHammer));
}

void PageScreens::Follow(Pointing pointing) {
  pointing_ = pointing;
  const bool touch = pointing == Pointing::Touch;
  if (eng::UiLabel* tap = tapToStart_.Get()) tap->Say(touch ? "화면을 터치하여 시작" : "화면을 클릭하여 시작");
  // Only the touch prompt is swapped back, so any other text on this label stays. The opposite
  // swap is left to BeforeFrame, which repeats it each frame.
  if (eng::UiLabel* rock = rockResult_.Get(); rock != nullptr && !touch && rock->local &&
                                              rock->local->id == kTouchTheHammer)
    rock->Say(eng::LocalText(kClickTheHammer));
  for (eng::GameObject* keys : {settingsKeys_.Get(), helpKeys_.Get()})
    if (keys != nullptr) keys->SetActive(!touch);
}

}  // namespace app::web
