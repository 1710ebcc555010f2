/*
 * Reports where a scene stands and what a run did, as one JSON object or as one line for the
 * terminal. SummaryJson writes the saved values and the run's figures first, then gathers tags,
 * labels and locked buttons in a single pass over the objects and writes them out afterwards. The
 * panels come from ShownPanels, which walks the scene again with its own test. The scene is only
 * read.
 */
#include "app/Summary.hpp"

#include <cstdio>
#include <map>
#include <type_traits>

#include "app/Json.hpp"
#include "core/NumberText.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ui.hpp"
#include "scene/PanelMark.hpp"
#include "state/SavedState.hpp"
#include "state/SceneState.hpp"

namespace app {

namespace {

// Every value of the game's state, by its declared name.
void GameStateJson(JsonWriter& json, const state::GameState& game) {
  // The names go straight into the object the caller has open, beside keys such as "frames" and
  // "quit", so a saved value must not share a name with one of those. The member's type differs
  // from call to call, which is why arrays are told apart at compile time.
  state::ForEachValue(game, [&](const state::SavedValue& value, const auto& member) {
    json.Key(value.name);
    if constexpr (state::kIsArray<std::remove_cvref_t<decltype(member)>>) {
      json.BeginArray();
      for (auto entry : member) json.Value(entry);
      json.EndArray();
    } else {
      json.Value(member);
    }
  });
}

bool InPlay(const eng::GameObject& object) {
  return !object.isTemplate() && object.activeInHierarchy();
}

bool IsPanel(const eng::GameObject& object) {
  // The mark settles it wherever the object sits. Without it, an image counts only when its direct
  // parent is the canvas, so an unmarked image nested inside a panel is not listed as another
  // panel.
  if (object.GetComponent<scene::PanelMark>() != nullptr) return true;
  return object.GetComponent<eng::UiImage>() != nullptr && object.parent() != nullptr &&
         object.parent()->GetComponent<eng::UiCanvas>() != nullptr;
}

void Gains(JsonWriter& json, const AwayGains& gains) {
  // Writes into whichever object is open. AwayJson calls this once among its own keys and once
  // inside "estimated", so the repeated names do not clash.
  json.Key("money").Value(gains.money);
  json.Key("kills").Value(gains.kills);
  json.Key("reached").Value(gains.reached);
  json.Key("stones").Value(gains.stones);
  json.Key("powerStones").Value(gains.powerStones);
  json.Key("starsMet").Value(gains.starsMet);
}

// The time away this session credited; catchUpWallSeconds is wall-clock time, as "wall" is.
void AwayJson(JsonWriter& json, const AwayReport& away) {
  json.Key("away").BeginObject();
  json.Key("seconds").Value(away.seconds);
  json.Key("awaySeconds").Value(away.awaySeconds);
  json.Key("exactSeconds").Value(away.exactSeconds);
  json.Key("estimatedSeconds").Value(away.estimatedSeconds);
  json.Key("catchUpWallSeconds").Value(away.catchUpWallSeconds);
  json.Key("clockSetBack").Value(away.clockSetBack);
  json.Key("skipped").Value(away.skipped);
  Gains(json, away.gains);
  json.Key("estimated").BeginObject();
  Gains(json, away.estimatedGains);
  json.EndObject();
  json.EndObject();
}

}  // namespace

std::vector<std::string> ShownPanels(const eng::Scene& scene) {
  std::vector<std::string> names;
  for (const eng::GameObject* object : scene.ObjectsInCreationOrder())
    if (InPlay(*object) && IsPanel(*object)) names.push_back(object->name());
  return names;
}

std::string SummaryJson(const eng::Scene& scene, const RunFacts& facts) {
  JsonWriter json;
  json.BeginObject();
  GameStateJson(json, state::Of(scene));
  json.Key("GameStart").Value(state::Live(scene));
  json.Key("fixedSteps").Value(scene.FixedStepCount());
  json.Key("frames").Value(facts.frames);
  json.Key("simulatedSeconds").Value(facts.simulatedSeconds);
  json.Key("gameSeconds").Value(scene.GameTime());
  json.Key("quit").Value(facts.quit);
  // A hash that was not taken leaves its key out instead of appearing as an empty text.
  if (!facts.stateHash.empty()) json.Key("stateHash").Value(facts.stateHash);
  if (!facts.interfaceHash.empty()) json.Key("interfaceHash").Value(facts.interfaceHash);
  if (facts.away) AwayJson(json, *facts.away);

  // Sorted maps: the order of these keys in the JSON follows the names, not the order of creation.
  std::map<std::string, int64_t> tags;
  std::map<std::string, std::string> labels;
  std::vector<std::string> lockedButtons;
  int64_t existing = 0, active = 0;
  for (const eng::GameObject* object : scene.ObjectsInCreationOrder()) {
    if (object->isTemplate()) continue;
    // Inactive objects count here and still reach the label and button checks below; only `active`
    // and the tags ask for activity. Three objects with one tag, one of them inactive, add 3 to
    // `existing`, 2 to `active` and 2 to the tag.
    ++existing;
    if (object->activeInHierarchy()) ++active;
    if (object->activeInHierarchy() && !object->tag().empty()) ++tags[object->tag()];
    // Keyed by object name, so when several labelled objects share a name, the text of the one
    // created last remains.
    if (const auto* label = object->GetComponent<eng::UiLabel>()) labels[object->name()] = label->text;
    if (const auto* button = object->GetComponent<eng::UiButton>(); button != nullptr && !button->interactable)
      lockedButtons.push_back(object->name());
  }
  json.Key("objects").BeginObject();
  for (const auto& [tag, count] : tags) json.Key(tag).Value(count);
  json.EndObject();
  // Every object of the scene (pool copies included) and those in play: a leak shows as growth.
  json.Key("objectTotals").BeginObject();
  json.Key("existing").Value(existing);
  json.Key("active").Value(active);
  json.EndObject();
  json.Key("labels").BeginObject();
  for (const auto& [name, text] : labels) json.Key(name).Value(text);
  json.EndObject();
  json.Key("panels").BeginArray();
  for (const std::string& name : ShownPanels(scene)) json.Value(name);
  json.EndArray();
  json.Key("lockedButtons").BeginArray();
  for (const std::string& name : lockedButtons) json.Value(name);
  json.EndArray();
  json.Key("stats").BeginObject();
  for (const auto& [name, count] : scene.services().stats) json.Key(name).Value(count);
  json.EndObject();

  // Wall-clock figures differ from run to run; they stay in their own object.
  json.Key("wall").BeginObject();
  json.Key("seconds").Value(facts.wallSeconds);
  // 3600 simulated seconds in 2 seconds of wall time give 1800; a wall time of 0 gives 0 instead
  // of a division by zero.
  json.Key("speed").Value(facts.wallSeconds > 0 ? facts.simulatedSeconds / facts.wallSeconds : 0.0);
  json.EndObject();
  json.EndObject();
  return json.Text();
}

std::string SummaryLine(const eng::Scene& scene, const RunFacts& facts) {
  char timing[160];
  double speed = facts.wallSeconds > 0 ? facts.simulatedSeconds / facts.wallSeconds : 0.0;
  // snprintf never writes past the buffer: a longer text would be cut, not overflow.
  std::snprintf(timing, sizeof timing, "orbalune: %.1f s simulated in %.2f s wall (%.0f× real time)",
                facts.simulatedSeconds, facts.wallSeconds, speed);
  std::string line = timing;
  const state::GameState& game = state::Of(scene);
  line += ", distance " + core::FormatPattern(game.run.LightYear, "0.00") + " ly";
  line += ", money " + core::FormatPattern(game.wallet.Money, "#,##0") + ", kills " +
          core::FormatPattern(static_cast<double>(game.wallet.KillStones), "#,##0");
  if (facts.quit) line += " (the game quit)";
  return line;
}

}  // namespace app
