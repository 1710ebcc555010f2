#include "platform/Ui.hpp"

#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/Services.hpp"

namespace eng {

void UiRect::SetBox(core::Vec2 anchor, core::Vec2 center, core::Vec2 size) {
  anchorMin = anchorMax = anchor;
  offsetMin = {center.x - size.x / 2, center.y - size.y / 2};
  offsetMax = {center.x + size.x / 2, center.y + size.y / 2};
}

void UiRect::SetStretch(float left, float top, float right, float bottom) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  offsetMin = {left, top};
  offsetMax = {-right, -bottom};
}

PixelRect ComputeRect(const GameObject& object) {
  if (const auto* canvas = object.GetComponent<UiCanvas>()) return {0, 0, canvas->referenceWidth, canvas->referenceHeight};
  const PixelRect outer = object.parent() != nullptr ? ComputeRect(*object.parent()) : PixelRect{0, 0, 540, 960};
  const auto* rect = object.GetComponent<UiRect>();
  if (rect == nullptr) return outer;
  const float left = outer.x + rect->anchorMin.x * outer.w + rect->offsetMin.x;
  const float top = outer.y + rect->anchorMin.y * outer.h + rect->offsetMin.y;
  const float right = outer.x + rect->anchorMax.x * outer.w + rect->offsetMax.x;
  const float bottom = outer.y + rect->anchorMax.y * outer.h + rect->offsetMax.y;
  return {left, top, right - left, bottom - top};
}

namespace {

// Depth first in drawing order, so the last hit is the topmost. Hidden subtrees draw nothing.
void FindTopmostButton(GameObject& object, bool underCanvas, float x, float y, UiButton*& hit) {
  underCanvas = underCanvas || object.GetComponent<UiCanvas>() != nullptr;
  if (underCanvas) {
    if (const auto* image = object.GetComponent<UiImage>();
        image != nullptr && image->blocksClicks && ComputeRect(object).Contains(x, y))
      hit = nullptr;
    if (auto* button = object.GetComponent<UiButton>(); button != nullptr && button->interactable &&
                                                        ComputeRect(object).Contains(x, y))
      hit = button;
  }
  for (GameObject* child : object.children())
    if (child->activeInHierarchy()) FindTopmostButton(*child, underCanvas, x, y, hit);
}

}  // namespace

UiButton* ButtonAt(Scene& scene, float x, float y) {
  UiButton* hit = nullptr;
  for (GameObject* object : scene.ObjectsInCreationOrder())
    if (object->parent() == nullptr && object->activeInHierarchy()) FindTopmostButton(*object, false, x, y, hit);
  return hit;
}

UiButton* FindButtonByAction(Scene& scene, std::string_view action) {
  UiButton* hidden = nullptr;
  for (GameObject* object : scene.ObjectsInCreationOrder()) {
    if (object->isTemplate()) continue;
    for (const auto& component : object->components()) {
      auto* button = dynamic_cast<UiButton*>(component.get());
      if (button == nullptr || button->action != action) continue;
      if (object->activeInHierarchy()) return button;
      if (hidden == nullptr) hidden = button;
    }
  }
  return hidden;
}

bool UiButton::Click() {
  if (!interactable || !gameObject().activeInHierarchy()) return false;
  GameObject* receiver = target.Unset() ? &gameObject() : target.Get();
  if (receiver == nullptr) return false;
  if (InputLog* log = gameObject().scene().services().inputLog) log->Clicked(*this);
  return receiver->Invoke(action);
}

bool DeliverBackToOverlay(Scene& scene) {
  Input& input = scene.services().input;
  if (!input.BackDown()) return false;
  const std::vector<GameObject*>& objects = scene.ObjectsInCreationOrder();
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    GameObject* object = *it;
    if (object->isTemplate() || !object->activeInHierarchy()) continue;
    const auto* handler = object->GetComponent<UiBackHandler>();
    if (handler == nullptr) continue;
    input.keyDown[static_cast<int>(Key::Back)] = false;
    if (!handler->action.empty()) {
      GameObject* target = handler->target.Unset() ? object : handler->target.Get();
      if (target != nullptr) target->Invoke(handler->action);
    }
    return true;
  }
  return false;
}

void UiLabel::Say(LocalText words) {
  // Labels are told the same words every step; rendering them again costs more than the step's game.
  // Unless the text was set otherwise since (or the language changed), they read as they read.
  if (local && text == said_ && *local == words) return;
  text = scene().services().texts.Say(words);
  said_ = text;
  local = std::move(words);
  shownFor_ = {};
}

void UiLabel::Say(std::string_view words) {
  if (local && local->args.empty() && local->id == words && text == said_) return;
  Say(LocalText(words));
}

void UiLabel::SetPlain(std::string plain) {
  text = std::move(plain);
  local.reset();
  shownFor_ = {};
}

}  // namespace eng
