/*
 * Condenses a run into two FNV-1a hashes written as hex text, one for the game state and one for
 * the interface, so that two runs can be compared by comparing strings. Each object in play goes
 * into exactly one of them, as IsGameObject decides, and stored entries are split by StoredValues.
 * The hash depends on the order of what is fed in, so values and files are sorted by name and
 * objects are taken in creation order. Changing what is added, or its order, changes the hashes,
 * and recordings closed with the earlier ones no longer match.
 */
#include "app/StateHash.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/AppMessages.hpp"
#include "app/Away.hpp"
#include "core/Fnv1a.hpp"
#include "platform/GameObject.hpp"
#include "platform/LocalServicesStore.hpp"
#include "platform/Physics.hpp"
#include "platform/PrefStore.hpp"
#include "platform/Render.hpp"
#include "platform/Ui.hpp"
#include "state/SavedState.hpp"
#include "state/SceneState.hpp"

namespace app {

namespace {

// The length goes in front so that neighbouring texts cannot run together: "ab", "c" feeds 2ab1c,
// while "a", "bc" feeds 1a2bc.
void AddText(core::Fnv1a& hash, std::string_view text) {
  hash.AddValue(text.size());
  hash.Add(text);
}

void AddVec(core::Fnv1a& hash, core::Vec3 v) {
  hash.AddValue(v.x);
  hash.AddValue(v.y);
  hash.AddValue(v.z);
}

// A declared value as numbers: a scalar is one, an array its entries (the hash follows the values,
// not the type they are held in).
struct Declared {
  std::string_view name;
  bool array = false;
  std::vector<double> numbers;
};

template <class Number>
Declared Scalar(std::string_view name, Number value) {
  // Through double, an int 3 and a float 3.0 give the same hash, so a member may change between
  // such types without upsetting it.
  return {name, false, {static_cast<double>(value)}};
}

template <class Number>
Declared Array(std::string_view name, const std::vector<Number>& values) {
  return {name, true, std::vector<double>(values.begin(), values.end())};
}

// The declared state, by name in name order.
void AddDeclaredState(core::Fnv1a& hash, const eng::Scene& scene) {
  std::vector<Declared> values;
  state::ForEachValue(std::as_const(state::Of(scene)),
                      [&](const state::SavedValue& value, const auto& member) {
                        if constexpr (state::kIsArray<std::remove_cvref_t<decltype(member)>>)
                          values.push_back(Array(value.name, member));
                        else
                          values.push_back(Scalar(value.name, member));
                      });
  // Sorting makes the hash independent of the order in which ForEachValue visits the members.
  std::sort(values.begin(), values.end(),
            [](const Declared& a, const Declared& b) { return a.name < b.name; });
  for (const Declared& value : values) {
    AddText(hash, value.name);
    // The count sets an array apart from a scalar: an array holding just 5 feeds 1 and 5, a scalar
    // 5 feeds 5 alone.
    if (value.array) hash.AddValue(value.numbers.size());
    for (double number : value.numbers) hash.AddValue(number);
  }
  hash.AddValue(state::Live(scene));
}

// The store's entries split: the saved values the game reads (by their rules) are game state, the rest
// (settings) interface. The time-away bookkeeping says when the state was accounted for, not what it is.
std::map<std::string, eng::PrefStore::Value, std::less<>> StoredValues(const eng::Scene& scene, bool saved) {
  const eng::PrefStore* prefs = scene.services().prefs;
  if (prefs == nullptr) return {};
  // A copy, so the erasing below leaves the store itself untouched.
  auto values = prefs->Values();
  // With `saved` true an entry that has a rule stays (true != true is false) and one without is
  // erased; with `saved` false it is the other way round. Time-away keys are erased in both cases,
  // so neither hash sees them.
  std::erase_if(values, [saved](const auto& entry) {
    return IsAwayKey(entry.first) || state::SavedValueRule(entry.first).has_value() != saved;
  });
  return values;
}

void AddSavedFiles(core::Fnv1a& hash, const std::filesystem::path& dataDir) {
  eng::LocalServicesStore store(dataDir, AppMessages());
  std::vector<std::string> savedGames;
  // With the error code, a directory that cannot be opened gives no entries instead of an
  // exception.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir, error))
    if (entry.path().extension() == ".savedgame") savedGames.push_back(entry.path().stem().string());
  // A directory is listed in no particular order, so without the sort equal directories could hash
  // differently.
  std::sort(savedGames.begin(), savedGames.end());
  for (const std::string& name : savedGames) {
    // The name is added before the read, so a save that yields no data still differs from one that
    // is not there.
    AddText(hash, name);
    // The bytes only: the description and played time carry the local date of the save.
    if (auto game = store.ReadSavedGame(name)) hash.Add({reinterpret_cast<const char*>(game->data.data()), game->data.size()});
  }
  const eng::ServiceRecords records = store.ReadRecords();
  for (const auto& [id, score] : records.bestScores) {
    AddText(hash, id);
    hash.AddValue(score);
  }
  for (const auto& [id, percent] : records.achievementPercent) {
    AddText(hash, id);
    hash.AddValue(percent);
  }
}

// Climbs from the object to its root: a canvas or rect on any ancestor is enough, so a collider
// placed under a canvas still belongs to the interface.
bool InInterface(const eng::GameObject& object) {
  for (const eng::GameObject* at = &object; at != nullptr; at = at->parent())
    if (at->GetComponent<eng::UiCanvas>() != nullptr || at->GetComponent<eng::UiRect>() != nullptr)
      return true;
  return false;
}

// The objects the rules move: in play, with a body or a collider, outside the interface. A floating
// text moves too, but it is the interface's, drawn in the world.
bool IsGameObject(const eng::GameObject& object) {
  return (object.GetComponent<eng::Body>() != nullptr || object.GetComponent<eng::Collider>() != nullptr) &&
         object.GetComponent<eng::WorldText>() == nullptr && !InInterface(object);
}

// The transform is the local one, so a child adds the same values when only its parent moves.
void AddPlace(core::Fnv1a& hash, const eng::GameObject& object) {
  AddText(hash, object.name());
  AddText(hash, object.tag());
  const eng::Transform& t = object.transform();
  AddVec(hash, t.localPosition);
  hash.AddValue(t.localRotation);
  AddVec(hash, t.localScale);
}

void AddPhysicalState(core::Fnv1a& hash, const eng::GameObject& object) {
  AddPlace(hash, object);
  // An object with a collider but no body adds its place alone.
  if (const auto* body = object.GetComponent<eng::Body>()) {
    AddVec(hash, body->velocity);
    hash.AddValue(body->angularVelocity);
  }
}

void AddInterfaceObject(core::Fnv1a& hash, const eng::GameObject& object) {
  // The serial enters here only; game objects are added without theirs, so a different numbering
  // by itself leaves the game state hash alone.
  hash.AddValue(object.serial());
  AddPlace(hash, object);
  if (const auto* label = object.GetComponent<eng::UiLabel>()) AddText(hash, label->text);
  if (const auto* image = object.GetComponent<eng::UiImage>()) hash.AddValue(image->fillAmount);
  if (const auto* button = object.GetComponent<eng::UiButton>()) hash.AddValue(button->interactable);
}

// Templates and inactive objects enter neither hash.
bool InPlay(const eng::GameObject& object) {
  return !object.isTemplate() && object.activeInHierarchy();
}

}  // namespace

std::string HexText(uint64_t value) {
  // Sixteen digits and the closing null. Zeros pad the front, so 255 becomes 00000000000000ff and
  // every hash has the same length.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::string GameStateHash(const eng::Scene& scene, const std::filesystem::path& dataDir) {
  core::Fnv1a hash;
  AddText(hash, eng::PrefStore::Serialize(StoredValues(scene, true)));
  AddSavedFiles(hash, dataDir);
  AddDeclaredState(hash, scene);
  for (const eng::GameObject* object : scene.ObjectsInCreationOrder())
    if (InPlay(*object) && IsGameObject(*object)) AddPhysicalState(hash, *object);
  eng::Random random = scene.services().random;  // a copy: reading it must not move the game's
  // The next draw stands for the generator's position: a run that drew one number more differs
  // here even when all else agrees.
  hash.AddValue(random.Next());
  hash.AddValue(scene.FixedStepCount());
  hash.AddValue(scene.TimeScale());
  for (const auto& [name, count] : scene.services().stats) {
    AddText(hash, name);
    hash.AddValue(count);
  }
  return HexText(hash.Value());
}

// Takes what GameStateHash leaves out: the entries without a saved-value rule and the other
// objects in play. A floating text that moved changes this hash and not that one. Nothing is read
// from the disk.
std::string InterfaceHash(const eng::Scene& scene) {
  core::Fnv1a hash;
  AddText(hash, eng::PrefStore::Serialize(StoredValues(scene, false)));
  for (const eng::GameObject* object : scene.ObjectsInCreationOrder())
    if (InPlay(*object) && !IsGameObject(*object)) AddInterfaceObject(hash, *object);
  return HexText(hash.Value());
}

uint64_t HashOfFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  core::Fnv1a hash;
  // The bytes go in without a length in front, unlike AddText, so this is the plain hash of the
  // file's contents. A file that cannot be opened throws, which MadeWithScene takes as no match.
  hash.Add(bytes.str());
  return hash.Value();
}

}  // namespace app
