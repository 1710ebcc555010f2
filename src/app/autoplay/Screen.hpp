#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Vec3.hpp"
#include "platform/Ref.hpp"
#include "platform/Render.hpp"
#include "platform/Scene.hpp"

namespace app {

// An object the player can see in the world: where it is and how big it is drawn.
struct Sighting {
  core::Vec2 position;
  float size = 1;      // scale of its picture
  float distance = 0;  // from the ship at the centre
};

// What a player sees, and nothing more: texts of labels that are shown, which panels are shown, the
// pictures and fill of images, the objects on screen, and the red loss texts that pop up. Reads only;
// every object is looked up by its name once and then followed by a weak reference.
class Screen {
 public:
  explicit Screen(const eng::Scene& scene);

  bool Shown(std::string_view object) const;
  // The text of a label that is on screen; none when it is hidden (or the scene has no such label).
  std::optional<std::string_view> Text(std::string_view label) const;
  // The index-th number written in a shown label.
  std::optional<double> Number(std::string_view label, size_t index = 0) const;
  // Picture and fill of a shown image.
  std::optional<eng::SpriteId> Picture(std::string_view image) const;
  std::optional<float> Fill(std::string_view image) const;
  // The animation state an object is playing (the star-shower warning blinks while it plays one).
  std::string_view AnimationState(std::string_view object) const;

  // Active objects with the tag that lie on screen (the camera's view), in creation order.
  void OnScreen(std::string_view tag, std::vector<Sighting>& out) const;
  // Amounts of the red loss texts ("-1,500원") that have appeared since the last call.
  std::vector<double> NewLosses();

 private:
  const eng::GameObject* Find(std::string_view name) const;
  const eng::GameObject* FindShown(std::string_view name) const;

  const eng::Scene& scene_;
  mutable std::map<std::string, eng::Ref<eng::GameObject>, std::less<>> byName_;
  std::vector<const eng::GameObject*> redTexts_;  // red texts seen at the last NewLosses
  mutable std::vector<eng::GameObject*> scratch_;
};

}  // namespace app
