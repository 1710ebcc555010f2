#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/CharConv.hpp"
#include "core/Color.hpp"
#include "core/Vec3.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Render.hpp"
#include "platform/Texts.hpp"

namespace eng {

// Interface widgets live on objects under an object carrying UiCanvas. Layout is in reference pixels
// of the canvas (540 × 960, portrait, origin top-left, y down); a window scales the whole canvas.

class UiCanvas : public ComponentOf<UiCanvas> {
 public:
  static constexpr std::string_view kTypeName = "UiCanvas";
  float referenceWidth = 540;
  float referenceHeight = 960;
};

// Anchored rectangle inside the parent's rectangle: the anchors (0..1 of the parent, from its top-left)
// span a region, the offsets (reference pixels) move its top-left and bottom-right corners.
// Anchors equal → a fixed-size box; anchors 0 and 1 → stretch with the parent.
class UiRect : public ComponentOf<UiRect> {
 public:
  static constexpr std::string_view kTypeName = "UiRect";
  core::Vec2 anchorMin{0.5f, 0.5f};
  core::Vec2 anchorMax{0.5f, 0.5f};
  core::Vec2 offsetMin;  // top-left corner offset
  core::Vec2 offsetMax;  // bottom-right corner offset
  // While shown, floating world texts keep clear of this rectangle: one that would run under it is
  // drawn just below it instead (for the buttons at the top of the screen, which texts rise towards).
  bool keepsWorldTextsOut = false;

  // A box of the given size whose centre sits at `center` pixels from the anchor point.
  void SetBox(core::Vec2 anchor, core::Vec2 center, core::Vec2 size);
  // Stretch over the parent with margins (left, top, right, bottom).
  void SetStretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
};

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};
// The rectangle of an object in canvas reference pixels, composing the UiRect chain up to the canvas
// (an object without UiRect takes its parent's rectangle; a chain without a canvas ends in a default
// 540 × 960 one).
PixelRect ComputeRect(const GameObject& object);

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };

class UiImage : public ComponentOf<UiImage> {
 public:
  static constexpr std::string_view kTypeName = "UiImage";
  SpriteId sprite = kNoSprite;  // kNoSprite: a plain rectangle of `color`
  core::Color color;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;  // 0..1, for the fill methods
  float cornerRadius = 0;  // reference pixels, for plain rectangles
  // A panel that takes the clicks landing on it: buttons drawn before it (behind it) do not get them.
  bool blocksClicks = false;
  // Hides everything drawn before it where it stands (a full-screen picture such as the title): the
  // window then skips drawing what lies under a full-canvas opaque image.
  bool opaque = false;
};

enum class TextAlign : uint8_t { Left, Center, Right };

class UiLabel : public ComponentOf<UiLabel> {
 public:
  static constexpr std::string_view kTypeName = "UiLabel";
  std::string text;  // as shown: UTF-8, "\n" breaks lines
  // Where the text is the game's own words: what `text` shows in the player's language (set by Say,
  // shown again by RefreshTexts when the language changes). Unset for plain text such as a number.
  std::optional<LocalText> local;
  core::Color color;
  float fontSize = 22;  // reference pixels
  TextAlign align = TextAlign::Center;
  bool bold = false;
  bool outlined = false;          // a dark rim round the letters (text over bright art), else a soft shadow
  core::Color backing{0, 0, 0, 0};  // a rounded band behind the text when not transparent

  // Shows a text in the game's own words in the player's language (the label must be on an object).
  void Say(LocalText words);
  // The same for words without places, told again and again: compared before a text is built.
  void Say(std::string_view words);
  void Say(const char* words) { Say(std::string_view(words)); }
  // Shows text as it is (numbers, names), in any language.
  void SetPlain(std::string plain);

  // Say and SetPlain for a label refreshed every step: `make(values...)` builds its words (or plain
  // text) from the values alone, and runs only when the values differ from those the label last showed
  // through this `make` (or its text was set otherwise since, or the language changed): an unchanged
  // label costs a comparison of numbers, no text is built.
  template <class Make, class... Values>
  void SayOf(const Make& make, Values... values) {
    const ShownFor key = KeyOf<Make>(values...);
    if (local && Shows(key)) return;
    Say(make(values...));
    shownFor_ = key;
  }
  template <class Make, class... Values>
  void SetPlainOf(const Make& make, Values... values) {
    const ShownFor key = KeyOf<Make>(values...);
    if (!local && Shows(key)) return;
    SetPlain(make(values...));
    said_ = text;
    shownFor_ = key;
  }

 private:
  // The numbers a label's text was made from, and by which maker (each maker type has its own tag).
  struct ShownFor {
    const void* maker = nullptr;
    uint64_t values[3] = {};
    // Spelled out: the array's own comparison calls memcmp, which costs more than the three words.
    bool operator==(const ShownFor& o) const {
      return maker == o.maker && values[0] == o.values[0] && values[1] == o.values[1] && values[2] == o.values[2];
    }
  };
  template <class Make>
  static inline const char kMakerTag = 0;
  template <class Value>
  static uint64_t Bits(Value value) {
    static_assert(std::is_arithmetic_v<Value>, "a label's text is made from numbers");
    if constexpr (std::is_floating_point_v<Value>) return core::BitCast<uint64_t>(static_cast<double>(value));
    else return static_cast<uint64_t>(value);
  }
  template <class Make, class... Values>
  static ShownFor KeyOf(Values... values) {
    static_assert(sizeof...(Values) <= 3, "a label's text is made from at most three numbers");
    ShownFor key{&kMakerTag<Make>};
    size_t at = 0;
    ((key.values[at++] = Bits(values)), ...);
    return key;
  }
  bool Shows(const ShownFor& key) const { return shownFor_ == key && text == said_; }

  std::string said_;  // what the last Say showed: the same words again need no new rendering
  ShownFor shownFor_;  // what SayOf or SetPlainOf last made the text from; unset after Say or SetPlain
};

// A clickable widget. A click on an interactable button that is active in the hierarchy runs its
// action ("Type.Method") on its target object. The topmost such button under the pointer takes it.
class UiButton : public ComponentOf<UiButton> {
 public:
  static constexpr std::string_view kTypeName = "UiButton";
  std::string action;           // "GMMove.MainStart"
  Ref<GameObject> target;       // object whose behaviour runs the action; unset: the button's own
  bool interactable = true;
  // A press would change nothing now (a locked row, too little money): drawn dimmed like a button that
  // is not interactable, but pressed as usual, so that its quiet refusal stays the game's own.
  bool unavailable = false;
  // Runs the action when interactable and active; returns whether it ran.
  bool Click();
};

// The topmost interactable button, active in the hierarchy under a canvas, whose rectangle holds the
// canvas point; null when none. Draw order is depth-first hierarchy order (roots in creation order),
// later on top. With a `reach` (canvas pixels: a fingertip), a point on no button takes the button
// nearest to it among those whose rectangle, grown to at least reach × reach about its centre, holds
// it: a small button is hit by a finger beside it, never in place of a button drawn there. A surface
// that blocks clicks above a button stops both.
UiButton* ButtonAt(Scene& scene, float x, float y, float reach = 0);
// A rectangle grown to at least `side` × `side` about its centre.
PixelRect GrownTo(const PixelRect& rect, float side);
// The button bound to an action ("GMMove.MainStart"): the first active one in creation order, else the
// first inactive one (so a caller can tell it is hidden: its Click refuses); null when none.
UiButton* FindButtonByAction(Scene& scene, std::string_view action);

// An overlay of the interface's own, over the game (the settings, a question): while it is shown the
// back key is its own and never reaches the game. Each frame starts by handing a back key press to the
// topmost shown one (the last in creation order that is active in the hierarchy), which runs `action`
// ("Type.Method") on `target`; an empty action only keeps the key from the game.
class UiBackHandler : public ComponentOf<UiBackHandler> {
 public:
  static constexpr std::string_view kTypeName = "UiBackHandler";
  std::string action;
  Ref<GameObject> target;
};
// Hands this frame's back key to the topmost shown UiBackHandler; false when none took it.
bool DeliverBackToOverlay(Scene& scene);

// The one editable text field: what a player types goes to the focused field. When `decimalOnly` is
// set it admits only a leading minus, digits and one point, as typed keys would. After every change
// its `onChange` action ("Type.Method"), if set, runs on `target` (unset: the field's own object).
class UiTextField : public ComponentOf<UiTextField> {
 public:
  static constexpr std::string_view kTypeName = "UiTextField";
  std::string text;
  std::string placeholder;
  bool decimalOnly = true;
  size_t maxLength = 12;
  std::string onChange;
  Ref<GameObject> target;
  // Typing: appends what the filter admits, character by character (UTF-8; maxLength counts
  // characters); returns whether anything changed.
  bool Type(std::string_view typed);
  bool Backspace();
  void SetText(std::string value);  // programmatic, unfiltered; runs onChange when the text changed

 private:
  void RunOnChange();
};

}  // namespace eng
