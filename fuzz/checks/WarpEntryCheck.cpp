/*
 * Decodes each fuzz input into a warp range and an entry, drives the game's own warp window with
 * them, and returns the first disagreement as text or an empty string. CheckWarpEntry sets the
 * range, then enters the text twice, once through typing and once through SetText, and Judge
 * follows each. Judge compares the warning, the outcome of WarpAct and, for typed decimals, a
 * distance worked out independently. All inputs share one scene, so the range, the text and the
 * state Judge inspects must be set again before each go.
 */
#include "checks/WarpEntryCheck.hpp"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/Animator.hpp"
#include "platform/Audio.hpp"
#include "platform/GameObject.hpp"
#include "platform/Os.hpp"
#include "platform/PrefStore.hpp"
#include "platform/Scene.hpp"
#include "platform/Services.hpp"
#include "platform/Ui.hpp"
#include "run/GMMove.hpp"
#include "ship/PlayerMove.hpp"

namespace fuzz {
namespace {

// Byte 0 holds the flags and bytes 1 to 4 a little-endian value; the entry follows.
constexpr size_t kHeader = 5;
// When set, the value's bits become the range itself, so NaN, infinities and negatives are
// reachable; otherwise the value is a level.
constexpr uint8_t kRawRange = 1;
constexpr uint8_t kAnyText = 2;
constexpr char kBackKey = '\b';
constexpr size_t kSuperE = 4;
// Where the run stands before every go: no entry can warp there, so any change shows.
constexpr float kUntouched = -1;

// The services are declared before the scene that refers to them, so they are destroyed after it.
struct WarpScene {
  eng::PrefStore prefs;
  eng::RecordingAudio audio;
  eng::RecordingOs os;
  eng::Services services;
  eng::Scene scene{services};
  GMMove* gm = nullptr;
  PlayerMove* player = nullptr;
  eng::Animator* animator = nullptr;
  eng::UiTextField* field = nullptr;

  WarpScene() {
    services.prefs = &prefs;
    services.audio = &audio;
    services.os = &os;
    gm = &scene.CreateObject("GM", "GM").AddComponent<GMMove>();
    eng::GameObject& playerObject = scene.CreateObject("Player", "Player");
    player = &playerObject.AddComponent<PlayerMove>();
    animator = &playerObject.AddComponent<eng::Animator>();
    // Judge recognises a played warp by this state's name.
    animator->states["Warp"] = eng::AnimClip{};
    player->GM = gm;
    gm->Player = &playerObject;

    eng::GameObject& window = scene.CreateObject("UI_Warp");
    player->UI_Warp = &window;
    gm->UI_Warp = &window;
    player->Txt_Warn = &scene.CreateObject("Txt_Warn", "", &window);
    field = &scene.CreateObject("Txt_Warp", "", &window).AddComponent<eng::UiTextField>();
    field->onChange = "PlayerMove.WarnWarp";
    field->target = &playerObject;
    player->Txt_Warp = field;

    scene.Awake();
    scene.FixedStep();  // the ship loads and refreshes
  }
};

WarpScene& Scene() {
  static WarpScene scene;
  return scene;
}

// Bytes 1 to 4 of 00 00 80 3F give 0x3F800000, which is 1.0 when read as a float.
uint32_t Le32(Bytes header) {
  return static_cast<uint32_t>(header[1]) | static_cast<uint32_t>(header[2]) << 8 |
         static_cast<uint32_t>(header[3]) << 16 | static_cast<uint32_t>(header[4]) << 24;
}

// Comparing bits tells -0.0 from 0.0 and lets a NaN equal itself.
bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// What the player's typing can leave in a decimal field: an optional leading minus, digits, one point.
bool IsDecimalEntry(const std::string& text) {
  size_t i = text.starts_with('-') ? 1 : 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (text[i] == '.' && !point) {
      point = true;
    } else if (text[i] < '0' || text[i] > '9') {
      return false;
    }
  }
  // Empty text, "-" and "." pass too, since typing can stop there; ExpectedDistance refuses them
  // for having no digit.
  return true;
}

// Whole UTF-8 characters, no control characters, at most `limit` of them.
bool IsTypedText(const std::string& text, size_t limit) {
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++characters) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length, and 0 marks a byte that cannot start a character: C3 A9
    // counts as one character of two bytes.
    const size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                        : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || i + length > text.size() || lead < 0x20 || lead == 0x7F) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return characters <= limit;
}

// The distance a typed decimal entry warps to, judged without the game's code.
std::optional<float> ExpectedDistance(const std::string& text, float range) {
  // strtod returns 0 for "-" or ".", which would otherwise count as a valid distance.
  if (text.find_first_of("0123456789") == std::string::npos) return std::nullopt;
  const auto x = static_cast<float>(std::strtod(text.c_str(), nullptr));
  // The negated form also refuses when the range is NaN, because comparisons with NaN are false.
  if (!(x >= 0 && x <= range)) return std::nullopt;
  // "-0" parses to -0.0 and passes the range test; it must become +0.0 because Judge compares
  // bits.
  return x == 0 ? 0.0f : x;
}

// Opens the window, lets the entry be judged and pressed, and compares what the player sees.
Finding Judge(WarpScene& s, bool typedDecimals, const char* how) {
  PlayerMove& player = *s.player;
  const std::string text = s.field->text;
  const std::string where = std::string(how) + " entry \"" + text + "\": ";
  const float range = player.SuperPowerE;

  player.OpenWarp();
  const bool warnedOnChange = player.Txt_Warn->activeSelf();
  player.WarnWarp();
  const bool warned = player.Txt_Warn->activeSelf();
  if (warned != warnedOnChange) return where + "the warning after the change differs from WarnWarp's";

  // Both resets come before WarpAct, so a distance or animation left by an earlier go cannot pass
  // for this one's.
  s.gm->State().run.LightYear = kUntouched;
  s.animator->Rebind();
  player.WarpAct();
  const float lightYear = s.gm->State().run.LightYear;
  const bool accepted = !player.UI_Warp->activeSelf();

  // Exactly one of the two must hold: a warning, or a warp that closed the window.
  if (accepted == warned) return where + (accepted ? "warned, yet WarpAct warped" : "not warned, yet WarpAct refused");
  if (!accepted) {
    if (!Same(lightYear, kUntouched)) return where + "a refused entry changed the distance";
    if (s.gm->GameStart()) return where + "a refused entry resumed the run";
    if (s.animator->CurrentState() == "Warp") return where + "a refused entry played the warp";
  } else {
    // The signbit test catches -0.0, which is not less than 0.
    if (!std::isfinite(lightYear) || lightYear < 0 || lightYear > range || std::signbit(lightYear))
      return where + "warped to " + std::to_string(lightYear) + ", outside [0, " + std::to_string(range) + "]";
    if (!s.gm->GameStart()) return where + "the warp left the run paused";
    if (s.animator->CurrentState() != "Warp") return where + "the warp did not play its animation";
  }
  if (typedDecimals) {
    if (!IsDecimalEntry(text)) return where + "typing left text that is not a decimal entry";
    const std::optional<float> expected = ExpectedDistance(text, range);
    if (expected.has_value() != accepted) return where + (accepted ? "accepted" : "refused") + " against the rule";
    if (expected && !Same(*expected, lightYear)) return where + "warped to " + std::to_string(lightYear);
  }
  // A refused entry leaves the shared window open, so it is closed before the next go.
  player.CloseWarp();
  return {};
}

// "12", a back key and "3" become Type("12"), Backspace, Type("3"). After the last back key, the
// huge count from npos is cut by substr to the rest of the keys.
void TypeWithBackKey(eng::UiTextField& field, std::string_view keys) {
  for (size_t start = 0;;) {
    const size_t back = keys.find(kBackKey, start);
    field.Type(keys.substr(start, back - start));
    if (back == std::string_view::npos) return;
    field.Backspace();
    start = back + 1;
  }
}

}  // namespace

Finding CheckWarpEntry(Bytes input) {
  uint8_t header[kHeader] = {};
  // Input shorter than the header leaves the missing bytes zero and the entry empty.
  std::memcpy(header, input.data(), std::min(input.size(), kHeader));
  const std::string_view entry = AsText(input.size() > kHeader ? input.subspan(kHeader) : Bytes{});

  WarpScene& s = Scene();
  PlayerMove& player = *s.player;
  if (header[0] & kRawRange) {
    player.SuperPowerE = std::bit_cast<float>(Le32(header));
  } else {
    player.State().levels.SuperLevels[kSuperE] = static_cast<int32_t>(Le32(header));
    player.SuperSet();
  }
  s.field->decimalOnly = (header[0] & kAnyText) == 0;
  player.WarnWarp();  // the range changed under the entry

  s.field->SetText("");
  TypeWithBackKey(*s.field, entry);
  if (!IsTypedText(s.field->text, s.field->maxLength)) return "typing left broken or overlong text: \"" + s.field->text + "\"";
  if (Finding f = Judge(s, s.field->decimalOnly, "typed"); !f.empty()) return f;

  // Set text skips the typing rules, so Judge leaves out the decimal checks but still requires the
  // warning and WarpAct to agree.
  s.field->SetText(std::string(entry));
  return Judge(s, false, "set");
}

}  // namespace fuzz
