#pragma once
#include <string>
#include <string_view>

#include "core/Color.hpp"
#include "platform/GameObject.hpp"
#include "platform/Render.hpp"
#include "platform/Scene.hpp"
#include "platform/Ui.hpp"

namespace scene {

// Interface building blocks for a 540 × 960 portrait canvas. Boxes are in reference pixels from the
// parent's top-left corner.
struct UiBox {
  float x = 0, y = 0, w = 0, h = 0;
};

namespace theme {
inline constexpr core::Color kPanel{0.07f, 0.09f, 0.18f, 1};  // opaque: the HUD behind a card does not show through
inline constexpr core::Color kCard{1, 1, 1, 0.07f};
inline constexpr core::Color kDim{0, 0, 0, 0.72f};
inline constexpr core::Color kDimDeep{0, 0, 0,
                                      0.88f};  // under full-screen panels: the run behind stays quiet
inline constexpr core::Color kButton{0.17f, 0.35f, 0.66f, 1};
inline constexpr core::Color kButtonGo{0.18f, 0.55f, 0.34f, 1};
inline constexpr core::Color kButtonStop{0.66f, 0.25f, 0.25f, 1};
inline constexpr core::Color kText{1, 1, 1, 1};
inline constexpr core::Color kTextDim{0.74f, 0.8f, 0.9f, 1};
inline constexpr core::Color kTextGold{1, 0.86f, 0.36f, 1};
inline constexpr core::Color kTextWarn{1, 0.42f, 0.38f, 1};
inline constexpr float kTitle = 26, kHeading = 20, kBody = 18, kSmall = 15, kTiny = 14;
}  // namespace theme

struct TextStyle {
  float size = theme::kBody;
  eng::TextAlign align = eng::TextAlign::Center;
  core::Color color = theme::kText;
  bool bold = false;
};

class UiKit {
 public:
  explicit UiKit(eng::Scene& scene) : scene_(scene) {}

  // An interface object occupying `box` of its parent.
  eng::GameObject& Node(eng::GameObject& parent, std::string name, UiBox box);
  // An interface object covering its parent.
  eng::GameObject& Cover(eng::GameObject& parent, std::string name);

  eng::UiImage& Image(eng::GameObject& object, std::string_view sprite, core::Color color = theme::kText);
  eng::UiImage& Fill(eng::GameObject& object, core::Color color, float cornerRadius = 12);
  // `text`: the game's words, shown in the player's language.
  eng::UiLabel& Label(eng::GameObject& parent, std::string name, UiBox box, eng::LocalText text,
                      TextStyle style = {});

  // A button on the behaviour's object: a rounded face with a caption, or a picture when `sprite` is
  // given (the picture is the button's UiImage).
  eng::UiButton& Button(eng::GameObject& parent, std::string name, UiBox box, std::string action,
                        eng::GameObject& target, eng::LocalText caption, core::Color face = theme::kButton,
                        float captionSize = theme::kBody);
  eng::UiButton& IconButton(eng::GameObject& parent, std::string name, UiBox box, std::string action,
                            eng::GameObject& target, std::string_view sprite);

  // A dialog: a dimmed full-screen root (a modal panel, hidden) holding a card at `card`; returns the card.
  eng::GameObject& Dialog(eng::GameObject& canvas, std::string name, UiBox card, eng::GameObject*& root);

  eng::Scene& scene() { return scene_; }

 private:
  eng::Scene& scene_;
};

}  // namespace scene
