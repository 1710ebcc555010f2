#include "platform/PrefStore.hpp"

#include <bit>
#include <cstdio>
#include <stdexcept>

#include "platform/DurableFile.hpp"
#include "core/CharConv.hpp"

namespace eng {
namespace {

using ValueMap = std::map<std::string, PrefStore::Value, std::less<>>;

std::filesystem::path BackupOf(const std::filesystem::path& file) {
  return WithSuffix(file, ".bak");
}

LoadedFile<ValueMap> LoadFile(const std::filesystem::path& file) {
  return LoadParsedFile<ValueMap>(file, [](std::string_view bytes) { return PrefStore::Parse(bytes); });
}

// The store's values at start-up: the file's, else the backup's, else none. Says on stderr whatever
// went wrong; `restored` is set when the backup's values were taken, so that they are written back.
ValueMap LoadStore(const std::filesystem::path& file, bool& restored) {
  LoadedFile<ValueMap> main = LoadFile(file);
  if (main.value) return std::move(*main.value);
  LoadedFile<ValueMap> backup = LoadFile(BackupOf(file));
  if (main.missing && backup.missing) return {};

  std::string line =
      "orbalune: preference store " + (main.missing ? file.string() + " is missing" : main.problem);
  if (backup.value) {
    line += "; restored the values of the backup " + BackupOf(file).string();
  } else {
    line += backup.missing ? "; there is no backup" : "; the backup " + backup.problem;
    line += "; starting from the default values";
  }
  std::fprintf(stderr, "%s\n", line.c_str());
  restored = backup.value.has_value();
  return backup.value ? std::move(*backup.value) : ValueMap{};
}

bool SameValue(const PrefStore::Value& a, const PrefStore::Value& b) {
  const auto* fa = std::get_if<float>(&a);
  const auto* fb = std::get_if<float>(&b);
  if (fa && fb) return core::BitCast<uint32_t>(*fa) == core::BitCast<uint32_t>(*fb);
  return a == b;
}

// Stores value under key; true when that changed anything.
bool Assign(ValueMap& values, std::string_view key, PrefStore::Value value) {
  const auto found = values.find(key);
  if (found == values.end()) {
    values.emplace(std::string(key), std::move(value));
    return true;
  }
  if (SameValue(found->second, value)) return false;
  found->second = std::move(value);
  return true;
}

template <typename T>
const T* Find(const ValueMap& values, std::string_view key) {
  const auto found = values.find(key);
  return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

}  // namespace

PrefStore::PrefStore(std::filesystem::path file) : file_(std::move(file)) {
  values_ = LoadStore(file_, dirty_);
}

// A value stored with another type reads as the fallback.
int32_t PrefStore::GetInt(std::string_view key, int32_t fallback) const {
  const auto* value = Find<int32_t>(values_, key);
  return value ? *value : fallback;
}

float PrefStore::GetFloat(std::string_view key, float fallback) const {
  const auto* value = Find<float>(values_, key);
  return value ? *value : fallback;
}

std::string PrefStore::GetString(std::string_view key, std::string_view fallback) const {
  const auto* value = Find<std::string>(values_, key);
  return value ? *value : std::string(fallback);
}

bool PrefStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

std::optional<PrefStore::Value> PrefStore::Get(std::string_view key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

// Writing an unchanged value leaves the store clean, so the once-a-second saves cost no disk writes.
void PrefStore::SetInt(std::string_view key, int32_t value) {
  dirty_ |= Assign(values_, key, value);
}
void PrefStore::SetFloat(std::string_view key, float value) {
  dirty_ |= Assign(values_, key, value);
}
void PrefStore::SetString(std::string_view key, std::string_view value) {
  dirty_ |= Assign(values_, key, std::string(value));
}

void PrefStore::DeleteKey(std::string_view key) {
  const auto found = values_.find(key);
  if (found == values_.end()) return;
  values_.erase(found);
  dirty_ = true;
}

void PrefStore::Flush() {
  if (!dirty_) return;
  if (minimumInterval_.count() > 0 && lastWrite_ && std::chrono::steady_clock::now() - *lastWrite_ < minimumInterval_)
    return;
  FlushNow();
}

void PrefStore::FlushNow() {
  if (!dirty_) return;
  lastWrite_ = std::chrono::steady_clock::now();
  if (!file_.empty()) ReplaceFileDurably(file_, Serialize(values_), BackupOf(file_));
  dirty_ = false;
}

}  // namespace eng
