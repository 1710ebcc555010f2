/*
 * Places interface rectangles, finds the button at a point, runs button and back-key actions, and
 * sets label texts. Rectangles are computed afresh from the parent chain on request, and the hit
 * search asks for them at each widget it tests. ButtonAt only finds a button; Click then checks
 * its state again and invokes the action on the receiver. Labels remember what they last showed,
 * so repeated words return before any text is rendered.
 */
#include "platform/Ui.hpp"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/Services.hpp"

namespace eng {

// With both anchors equal the parent's size cancels out of the width and height. A centre of (0,
// 40) and a size of (200, 60) give offsets (-100, 10) and (100, 70).
void UiRect::SetBox(core::Vec2 anchor, core::Vec2 center, core::Vec2 size) {
  anchorMin = anchorMax = anchor;
  offsetMin = {center.x - size.x / 2, center.y - size.y / 2};
  offsetMax = {center.x + size.x / 2, center.y + size.y / 2};
}

void UiRect::SetStretch(float left, float top, float right, float bottom) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  offsetMin = {left, top};
  // Negated because offsets are added to the parent's far edges: a right margin of 10 in a 540
  // wide parent ends at 530.
  offsetMax = {-right, -bottom};
}

// Recurses upwards until a canvas or the root, then applies each UiRect on the way back down. In a
// 540 wide parent, x anchors of 0.5 with offsets -100 and 100 give left 170, right 370, width 200.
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

struct Hit {
  float x, y, reach;
  UiButton* drawn = nullptr;  // the topmost button drawn under the point
  UiButton* near = nullptr;   // the nearest one within reach
  float nearDistance = 0;
};

float DistanceTo(const PixelRect& r, float x, float y) {
  // On each axis at most one difference is positive, and a point within the span gives 0. For x =
  // 100, w = 50, a point at 160 gives dx = 10.
  const float dx = std::max({r.x - x, 0.0f, x - (r.x + r.w)}), dy = std::max({r.y - y, 0.0f, y - (r.y + r.h)});
  return std::hypot(dx, dy);
}

// Depth first in drawing order, so the last hit is the topmost. Hidden subtrees draw nothing.
void FindTopmostButton(GameObject& object, bool underCanvas, Hit& hit) {
  underCanvas = underCanvas || object.GetComponent<UiCanvas>() != nullptr;
  if (underCanvas) {
    // Tested before the object's own button, so a blocking panel that is itself a button can still
    // take the click.
    if (const auto* image = object.GetComponent<UiImage>();
        image != nullptr && image->blocksClicks && ComputeRect(object).Contains(hit.x, hit.y))
      hit.drawn = hit.near = nullptr;
    if (auto* button = object.GetComponent<UiButton>(); button != nullptr && button->interactable) {
      const PixelRect rect = ComputeRect(object);
      if (rect.Contains(hit.x, hit.y)) {
        hit.drawn = button;
      } else if (hit.reach > 0 && GrownTo(rect, hit.reach).Contains(hit.x, hit.y)) {
        const float distance = DistanceTo(rect, hit.x, hit.y);
        // On equal distances the later button wins, as it is drawn on top.
        if (hit.near == nullptr || distance <= hit.nearDistance) {
          hit.near = button;
          hit.nearDistance = distance;
        }
      }
    }
  }
  for (GameObject* child : object.children())
    if (child->activeInHierarchy()) FindTopmostButton(*child, underCanvas, hit);
}

}  // namespace

PixelRect GrownTo(const PixelRect& rect, float side) {
  // A side already long enough stays: 30 × 80 grown to 50 becomes 50 × 80, with x moved by -10.
  const float w = std::max(rect.w, side), h = std::max(rect.h, side);
  return {rect.x + (rect.w - w) / 2, rect.y + (rect.h - h) / 2, w, h};
}

UiButton* ButtonAt(Scene& scene, float x, float y, float reach) {
  Hit hit{x, y, reach};
  // One Hit passes through all the roots, so a later root can override or block what an earlier
  // one found.
  for (GameObject* object : scene.ObjectsInCreationOrder())
    if (object->parent() == nullptr && object->activeInHierarchy()) FindTopmostButton(*object, false, hit);
  return hit.drawn != nullptr ? hit.drawn : hit.near;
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
  // A target that is set but yields null refuses the click; it does not fall back to the button's
  // own object.
  GameObject* receiver = target.Unset() ? &gameObject() : target.Get();
  if (receiver == nullptr) return false;
  // Logged after the refusals above and before the action runs, whatever Invoke then returns.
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
    // Cleared before the action runs, and also when there is no action or receiver: the topmost
    // shown handler uses up the key either way.
    input.keyDown[static_cast<int>(Key::Back)] = false;
    if (!handler->action.empty()) {
      GameObject* target = handler->target.Unset() ? object : handler->target.Get();
      if (target != nullptr) target->Invoke(handler->action);
    }
    // Leaving here means the iterators are not used again after an action that may have changed
    // the scene's objects.
    return true;
  }
  return false;
}

void UiLabel::Say(LocalText words) {
  // Labels are told the same words every step; rendering them again costs more than the step's game.
  // Unless the text was set otherwise since (or the language changed), they read as they read.
  if (local && text == said_ && *local == words) return;
  // Rendered before `words` is moved from below.
  text = scene().services().texts.Say(words);
  said_ = text;
  local = std::move(words);
  shownFor_ = {};
}

void UiLabel::Say(std::string_view words) {
  // Stored words with arguments never match here, since the same id may then read differently.
  if (local && local->args.empty() && local->id == words && text == said_) return;
  Say(LocalText(words));
}

void UiLabel::SetPlain(std::string plain) {
  text = std::move(plain);
  // With `local` unset, the next Say renders again even if its words are those shown before.
  local.reset();
  shownFor_ = {};
}

}  // namespace eng
