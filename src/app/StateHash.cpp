/*
 * Reduces a session's state to one hash text, so that two runs can be compared by a single value.
 * StateHash feeds one running hash with the stored data first, then the live objects, then the
 * scene's counters and random generator. The hash depends on order, so moving or adding a step
 * changes the result for the same state. Session::Finish calls it after saving, so the files read
 * here are those that save left.
 */
#include "app/StateHash.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "app/Away.hpp"
#include "platform/GameObject.hpp"
#include "platform/LocalServicesStore.hpp"
#include "platform/Physics.hpp"
#include "platform/PrefStore.hpp"
#include "platform/Ui.hpp"

namespace app {

namespace {

// The length goes in first so that neighbouring texts keep their borders: "ab", "c" and "a", "bc"
// would otherwise hash alike.
void AddText(Fnv1a& hash, std::string_view text) {
  hash.AddValue(text.size());
  hash.Add(text);
}

void AddVec(Fnv1a& hash, core::Vec3 v) {
  hash.AddValue(v.x);
  hash.AddValue(v.y);
  hash.AddValue(v.z);
}

// Preferences come from the scene's store in memory and are skipped when it has none; saved games
// and records are read back from dataDir.
void AddPersistentState(Fnv1a& hash, const eng::Scene& scene, const std::filesystem::path& dataDir) {
  if (const eng::PrefStore* prefs = scene.services().prefs) {
    // The time-away bookkeeping says when the state was accounted for, not what it is.
    auto values = prefs->Values();
    std::erase_if(values, [](const auto& entry) { return IsAwayKey(entry.first); });
    AddText(hash, eng::PrefStore::Serialize(values));
  }
  eng::LocalServicesStore store(dataDir);
  std::vector<std::string> savedGames;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir, error))
    if (entry.path().extension() == ".savedgame") savedGames.push_back(entry.path().stem().string());
  // A directory is listed in no specified order, so the names are sorted to keep the hash the same
  // everywhere.
  std::sort(savedGames.begin(), savedGames.end());
  for (const std::string& name : savedGames) {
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

// A component the object lacks adds nothing to the hash.
void AddObject(Fnv1a& hash, const eng::GameObject& object) {
  hash.AddValue(object.serial());
  AddText(hash, object.name());
  AddText(hash, object.tag());
  const eng::Transform& t = object.transform();
  AddVec(hash, t.localPosition);
  hash.AddValue(t.localRotation);
  AddVec(hash, t.localScale);
  if (const auto* body = object.GetComponent<eng::Body>()) {
    AddVec(hash, body->velocity);
    hash.AddValue(body->angularVelocity);
  }
  if (const auto* label = object.GetComponent<eng::UiLabel>()) AddText(hash, label->text);
  if (const auto* image = object.GetComponent<eng::UiImage>()) hash.AddValue(image->fillAmount);
  if (const auto* button = object.GetComponent<eng::UiButton>()) hash.AddValue(button->interactable);
}

}  // namespace

// FNV-1a: XOR first, then multiply. The bytes are taken as unsigned because a signed char above
// 127 would be sign-extended and flip the upper bits too.
void Fnv1a::Add(std::string_view bytes) {
  for (unsigned char c : bytes) {
    hash_ ^= c;
    hash_ *= 1099511628211ull;
  }
}

// Sixteen digits and the closing zero, padded on the left: 255 gives "00000000000000ff".
std::string HexText(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::string StateHash(const eng::Scene& scene, const std::filesystem::path& dataDir) {
  Fnv1a hash;
  AddPersistentState(hash, scene, dataDir);
  for (const eng::GameObject* object : scene.ObjectsInCreationOrder())
    if (!object->isTemplate() && object->activeInHierarchy()) AddObject(hash, *object);
  eng::Random random = scene.services().random;  // a copy: reading it must not move the game's
  // The next draw stands for the generator's position.
  hash.AddValue(random.Next());
  hash.AddValue(scene.FixedStepCount());
  hash.AddValue(scene.TimeScale());
  for (const auto& [name, count] : scene.services().stats) {
    AddText(hash, name);
    hash.AddValue(count);
  }
  return HexText(hash.Value());
}

// Hashes the raw bytes with no length in front, and throws when the file cannot be opened, which
// MadeWithScene takes as no match.
uint64_t HashOfFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  Fnv1a hash;
  hash.Add(bytes.str());
  return hash.Value();
}

}  // namespace app
