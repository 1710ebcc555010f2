/*
 * Builds interface objects in layers: Node and Cover create a placed child, Image and Fill give an
 * object its picture or plain face, and the label, button and dialog builders combine these.
 * Results are references to objects and components created in the scene, so callers can adjust
 * them further.
 */
#include "scene/UiKit.hpp"

#include "scene/PanelMark.hpp"

namespace scene {

eng::GameObject& UiKit::Node(eng::GameObject& parent, std::string name, UiBox box) {
  eng::GameObject& object = scene_.CreateObject(std::move(name), "", &parent);
  // The box is given from its corner but placed by its centre: x 10, y 20, w 100, h 40 becomes
  // centre (60, 40) with size (100, 40).
  object.AddComponent<eng::UiRect>().SetBox({0, 0}, {box.x + box.w / 2, box.y + box.h / 2}, {box.w, box.h});
  return object;
}

eng::GameObject& UiKit::Cover(eng::GameObject& parent, std::string name) {
  eng::GameObject& object = scene_.CreateObject(std::move(name), "", &parent);
  object.AddComponent<eng::UiRect>().SetStretch();
  return object;
}

eng::UiImage& UiKit::Image(eng::GameObject& object, std::string_view sprite, core::Color color) {
  auto& image = object.AddComponent<eng::UiImage>();
  image.sprite = eng::InternSprite(sprite);
  image.color = color;
  return image;
}

// No sprite is set, so colour and corner radius alone describe the face.
eng::UiImage& UiKit::Fill(eng::GameObject& object, core::Color color, float cornerRadius) {
  auto& image = object.AddComponent<eng::UiImage>();
  image.color = color;
  image.cornerRadius = cornerRadius;
  return image;
}

eng::UiLabel& UiKit::Label(eng::GameObject& parent, std::string name, UiBox box, eng::LocalText text,
                           TextStyle style) {
  auto& label = Node(parent, std::move(name), box).AddComponent<eng::UiLabel>();
  label.Say(std::move(text));
  label.fontSize = style.size;
  label.align = style.align;
  label.color = style.color;
  label.bold = style.bold;
  return label;
}

eng::UiButton& UiKit::Button(eng::GameObject& parent, std::string name, UiBox box, std::string action,
                             eng::GameObject& target, eng::LocalText caption, core::Color face,
                             float captionSize) {
  // The name is copied, not moved, because the caption's name is built from it below.
  eng::GameObject& object = Node(parent, name, box);
  Fill(object, face, 14);
  auto& button = object.AddComponent<eng::UiButton>();
  button.action = std::move(action);
  // Stored as a pointer to the caller's object, which therefore has to stay alive as long as the
  // button can be clicked.
  button.target = &target;
  // The caption is a child of the button, so its box starts at 0, 0 and spans the whole face.
  Label(object, "Lbl_" + name, {0, 0, box.w, box.h}, std::move(caption),
        {captionSize, eng::TextAlign::Center, theme::kText, true});
  return button;
}

eng::UiButton& UiKit::IconButton(eng::GameObject& parent, std::string name, UiBox box, std::string action,
                                 eng::GameObject& target, std::string_view sprite) {
  eng::GameObject& object = Node(parent, std::move(name), box);
  Image(object, sprite);
  auto& button = object.AddComponent<eng::UiButton>();
  button.action = std::move(action);
  button.target = &target;
  return button;
}

// Sets root to the object to show or hide, while the returned card is where content goes. The card
// is a child of the root, so activating the root reveals both.
eng::GameObject& UiKit::Dialog(eng::GameObject& canvas, std::string name, UiBox card,
                               eng::GameObject*& root) {
  root = &Cover(canvas, name);
  Fill(*root, theme::kDim, 0).blocksClicks = true;  // modal: the run's buttons behind it take nothing
  root->AddComponent<PanelMark>();
  eng::GameObject& body = Node(*root, name + "_Card", card);
  Image(body, "ui_panel", theme::kPanel);
  // The dialog starts hidden, so the caller can fill the card first and must activate the root to
  // show it.
  root->SetActive(false);
  return body;
}

}  // namespace scene
