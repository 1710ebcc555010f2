/*
 * Reads the scene the way a player would, by filtering out whatever is inactive or outside the
 * camera's view. The label, image and animation queries go through FindShown, which adds the
 * visibility test to the cached name lookup in Find. OnScreen searches by tag on each call
 * instead, and NewLosses keeps state between calls to tell new texts from ones already reported.
 */
#include "app/autoplay/Screen.hpp"

#include <algorithm>
#include <cmath>

#include "app/autoplay/LabelText.hpp"
#include "core/Color.hpp"
#include "platform/Animator.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ui.hpp"

namespace app {

namespace {

// The floating texts' pool parent, as the scene names it.
constexpr std::string_view kTextPool = "TextPool";

bool IsLossText(const eng::WorldText& text) {
  // Only red, green and blue are compared, exactly and without a tolerance; transparency plays no
  // part.
  return text.color.r == core::kTextRed.r && text.color.g == core::kTextRed.g &&
         text.color.b == core::kTextRed.b;
}

}  // namespace

Screen::Screen(const eng::Scene& scene) : scene_(scene) {}

const eng::GameObject* Screen::Find(std::string_view name) const {
  auto it = byName_.find(name);
  // The result is stored whatever it is, so a name is searched in the scene only once. The map is
  // mutable because this happens inside const queries.
  if (it == byName_.end()) it = byName_.emplace(std::string(name), scene_.FindByName(name)).first;
  return it->second.Get();
}

const eng::GameObject* Screen::FindShown(std::string_view name) const {
  const eng::GameObject* object = Find(name);
  return object != nullptr && object->activeInHierarchy() ? object : nullptr;
}

bool Screen::Shown(std::string_view object) const {
  return FindShown(object) != nullptr;
}

std::optional<std::string_view> Screen::Text(std::string_view label) const {
  const eng::GameObject* object = FindShown(label);
  const auto* text = object != nullptr ? object->GetComponent<eng::UiLabel>() : nullptr;
  if (text == nullptr) return std::nullopt;
  // The view points into the label's own text, so use it or copy it before the label changes.
  return std::string_view(text->text);
}

std::optional<double> Screen::Number(std::string_view label, size_t index) const {
  std::optional<std::string_view> text = Text(label);
  return text ? NumberIn(*text, index) : std::nullopt;
}

std::optional<eng::SpriteId> Screen::Picture(std::string_view image) const {
  const eng::GameObject* object = FindShown(image);
  const auto* picture = object != nullptr ? object->GetComponent<eng::UiImage>() : nullptr;
  if (picture == nullptr) return std::nullopt;
  return picture->sprite;
}

std::optional<float> Screen::Fill(std::string_view image) const {
  const eng::GameObject* object = FindShown(image);
  const auto* picture = object != nullptr ? object->GetComponent<eng::UiImage>() : nullptr;
  if (picture == nullptr) return std::nullopt;
  return picture->fillAmount;
}

std::string_view Screen::AnimationState(std::string_view object) const {
  const eng::GameObject* found = FindShown(object);
  const auto* animator = found != nullptr ? found->GetComponent<eng::Animator>() : nullptr;
  // An empty result means the object is hidden, absent or has no animator.
  return animator != nullptr ? std::string_view(animator->CurrentState()) : std::string_view();
}

void Screen::OnScreen(std::string_view tag, std::vector<Sighting>& out) const {
  const eng::Camera& camera = scene_.services().camera;
  const float halfHeight = camera.halfHeight;
  // Half the visible width in world units: 1080 pixels at 100 pixels per unit give 5.4.
  const float halfWidth = camera.screenWidth / camera.PixelsPerUnit() / 2;
  out.clear();
  scene_.FindAllWithTag(tag, scratch_);
  for (const eng::GameObject* object : scratch_) {
    const core::Vec3 p = object->transform().Position();
    // Only the object's centre is tested, against a view centred on the world origin. An object
    // whose edge reaches into view is left out while its centre is outside.
    if (std::fabs(p.x) > halfWidth || std::fabs(p.y) > halfHeight) continue;
    const float size = object->transform().LossyScale().x;
    out.push_back({{p.x, p.y}, size, std::hypot(p.x, p.y)});
  }
}

// Compares the red texts shown now with those shown at the previous call, by object and not by
// wording. Every call moves this memory forward, so a second caller would take losses away from
// the first.
std::vector<double> Screen::NewLosses() {
  std::vector<double> losses;
  std::vector<const eng::GameObject*> red;
  if (const eng::GameObject* pool = Find(kTextPool)) {
    for (const eng::GameObject* copy : pool->children()) {
      if (!copy->activeInHierarchy()) continue;
      const auto* text = copy->GetComponent<eng::WorldText>();
      if (text == nullptr || !IsLossText(*text)) continue;
      red.push_back(copy);
      // A new text without a readable number still counts, as a loss of 0.
      if (std::find(redTexts_.begin(), redTexts_.end(), copy) == redTexts_.end())
        losses.push_back(std::fabs(NumberIn(text->text).value_or(0)));
    }
  }
  // Replacing the whole list forgets copies that are hidden now, so a pooled copy counts as new
  // when it next shows up red.
  redTexts_ = std::move(red);
  return losses;
}

}  // namespace app
