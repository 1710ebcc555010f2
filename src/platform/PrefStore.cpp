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

// A store of the game holds a few hundred bytes; anything near this is not one.
constexpr size_t kMaxStoreBytes = 16u << 20;

LoadedFile<ValueMap> LoadFile(const std::filesystem::path& file, bool lookOnly) {
  return LoadParsedFile<ValueMap>(
      file, [](std::string_view bytes) { return PrefStore::Parse(bytes); }, lookOnly, kMaxStoreBytes);
}

// The store's values at start-up: the file's, else the backup's, else none. Says on `messages` whatever
// went wrong; `restored` is set when the backup's values were taken, so that they are written back.
ValueMap LoadStore(const std::filesystem::path& file, bool lookOnly, bool& restored, const Messages& messages) {
  LoadedFile<ValueMap> main = LoadFile(file, lookOnly);
  if (main.value) return std::move(*main.value);
  LoadedFile<ValueMap> backup = LoadFile(BackupOf(file), lookOnly);
  if (main.missing && backup.missing) return {};

  std::string line =
      "preference store " + (main.missing ? file.string() + " is missing" : main.problem);
  if (backup.value) {
    line += "; restored the values of the backup " + BackupOf(file).string();
  } else {
    line += backup.missing ? "; there is no backup" : "; the backup " + backup.problem;
    line += "; starting from the default values";
  }
  messages.Line(line);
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

// Runs the check over every value; what it changed, as "; "-joined notes.
std::string CheckValues(ValueMap& values, const PrefStore::ValueCheck& check) {
  std::string notes;
  for (auto it = values.begin(); it != values.end();) {
    std::string note;
    std::optional<PrefStore::Value> kept = check(it->first, it->second, note);
    if (!note.empty()) notes += (notes.empty() ? "" : "; ") + note;
    if (!kept) {
      it = values.erase(it);
      continue;
    }
    it->second = std::move(*kept);
    ++it;
  }
  return notes;
}

}  // namespace

PrefStore::PrefStore(std::filesystem::path file) : PrefStore(std::move(file), Options{}) {}

PrefStore::PrefStore(std::filesystem::path file, Options options, Messages messages)
    : file_(std::move(file)), lookOnly_(options.lookOnly) {
  values_ = LoadStore(file_, lookOnly_, dirty_, messages);
  if (!options.check) return;
  const std::string notes = CheckValues(values_, options.check);
  if (notes.empty()) return;
  std::string line = "preference store " + file_.string() + ": " + notes;
  if (!lookOnly_) {
    dirty_ = true;  // the checked values replace the file at the first flush
    std::error_code error;
    if (std::filesystem::exists(file_, error)) {
      try {
        line += "; kept the file as it was as " + MoveAside(file_, "refused").string();
      } catch (const std::runtime_error& e) {
        line += std::string("; ") + e.what();
      }
    }
  }
  messages.Line(line);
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
  if (minimumInterval_.count() > 0 && lastWrite_) {
    if (flushesBeforeClockRead_ > 0) {
      --flushesBeforeClockRead_;
      return;
    }
    if (std::chrono::steady_clock::now() - *lastWrite_ < minimumInterval_) {
      flushesBeforeClockRead_ = kFlushesPerClockRead - 1;
      return;
    }
  }
  FlushNow();
}

void PrefStore::FlushNow() {
  if (!dirty_ || lookOnly_) return;
  // A failed write waits the interval too, so that a full disk is not hammered at every frame.
  lastWrite_ = std::chrono::steady_clock::now();
  if (!file_.empty()) ReplaceFileDurably(file_, Serialize(values_), BackupOf(file_));
  dirty_ = false;
}

}  // namespace eng
