/*
 * Shows the preference store as JSON and sets single values in it from the command line. PrefsSet
 * sends its text through ParsePrefValue, then CheckStoredValue, and only then touches the disk: it
 * ensures the directory, takes the lock, opens the store, sets the value and flushes. Bad
 * arguments therefore return kExitUsage before anything is created, while a held lock or an
 * exception from the disk steps returns 1.
 */
#include "app/PrefsTool.hpp"

#include <charconv>
#include <cmath>
#include <ostream>

#include "app/CommandLine.hpp"
#include "app/DataDirectory.hpp"
#include "app/Json.hpp"
#include "app/StoredValues.hpp"
#include "core/CharConv.hpp"
#include "platform/DirectoryLock.hpp"

namespace app {

namespace {

// Succeeds only when the number uses up the whole text: "12abc" stops at the 'a' and is refused,
// as is a value out of T's range. On failure the caller must not use `value`.
template <class T>
bool ParseWhole(const std::string& text, T& value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;  // from_chars takes no plus sign
  auto [stop, ec] = core::FromChars(begin, end, value);
  return ec == std::errc() && stop == end && begin != end;
}

}  // namespace

std::variant<eng::PrefStore::Value, std::string> ParsePrefValue(const std::string& type,
                                                                const std::string& text) {
  // The explicit Value keeps a stored text apart from a refusal, since the result's other
  // alternative is a plain string holding the reason.
  if (type == "text") return eng::PrefStore::Value(text);
  if (type == "int") {
    int32_t value = 0;
    if (!ParseWhole(text, value))
      return "'" + text + "' is not a whole number from -2147483648 to 2147483647";
    return eng::PrefStore::Value(value);
  }
  if (type == "float") {
    float value = 0;
    // Number parsing accepts words such as "inf" and "nan", which the finiteness test turns away.
    if (!ParseWhole(text, value) || !std::isfinite(value))
      return "'" + text + "' is not a finite single-precision number";
    return eng::PrefStore::Value(value);
  }
  return "unknown type '" + type + "' (expected int, float or text)";
}

std::string PrefsToJson(const eng::PrefStore& store) {
  JsonWriter json;
  json.BeginObject();
  for (const auto& [key, value] : store.Values()) {
    json.Key(key);
    // The generic lambda passes each alternative with its own type, so the writer's overload for
    // that type decides how it is printed.
    std::visit([&json](const auto& v) { json.Value(v); }, value);
  }
  json.EndObject();
  return json.Text();
}

// Takes no directory lock, unlike PrefsSet, because it changes nothing.
int PrefsShow(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
  std::error_code error;
  if (!std::filesystem::exists(PrefsFile(dataDir), error)) {
    // Nothing stored yet: an empty store, and no directory created just for looking.
    out << "{}\n";
    return 0;
  }
  try {
    // Only looks: a damaged file is reported, not renamed aside.
    eng::PrefStore store(PrefsFile(dataDir), eng::PrefStore::Options{{}, true});
    out << PrefsToJson(store);
    return 0;
  } catch (const std::exception& e) {
    err << "orbalune: cannot read the preference store: " << e.what() << "\n";
    return 1;
  }
}

int PrefsSet(const std::filesystem::path& dataDir, const std::string& key, const std::string& type,
             const std::string& value, std::ostream& err) {
  auto parsed = ParsePrefValue(type, value);
  if (auto* why = std::get_if<std::string>(&parsed)) {
    err << "orbalune: prefs set " << key << ": " << *why << "\n";
    return kExitUsage;
  }
  if (key.empty()) {
    err << "orbalune: prefs set: the key is empty\n";
    return kExitUsage;
  }
  // The same ranges as the game's loader: a refused value changes nothing, a clamped one says so.
  std::string note;
  // No result means refused, with the reason in `note`; a result together with a note means the
  // value was adjusted, and the adjusted one is stored.
  std::optional<eng::PrefStore::Value> checked = CheckStoredValue(key, std::get<eng::PrefStore::Value>(parsed), note);
  if (!checked) {
    err << "orbalune: prefs set: " << note << "; the store is unchanged\n";
    return kExitUsage;
  }
  if (!note.empty()) err << "orbalune: prefs set: " << note << "\n";
  parsed = std::move(*checked);
  try {
    if (const std::string dirNote = EnsureDataDirectory(dataDir); !dirNote.empty()) err << dirNote << "\n";
    // A running game would write its own state over the change within a second.
    auto lock = eng::DirectoryLock::Take(dataDir, "prefs set");
    // The lock object lives to the end of the try block, so it still holds while the store is
    // flushed, and the store, declared after it, is destroyed first.
    if (const auto* why = std::get_if<std::string>(&lock)) {
      err << "orbalune: prefs set: " << *why << "; close the game first (the store is unchanged)\n";
      return 1;
    }
    // The store gets the same check function that the new value has just passed.
    eng::PrefStore store(PrefsFile(dataDir), eng::PrefStore::Options{CheckStoredValue, false});
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int32_t>)
            store.SetInt(key, v);
          else if constexpr (std::is_same_v<T, float>)
            store.SetFloat(key, v);
          else
            store.SetString(key, v);
        },
        std::get<eng::PrefStore::Value>(parsed));
    // An exception from here lands in the handler below, so 0 is returned only after the flush
    // came back normally.
    store.Flush();
    return 0;
  } catch (const std::exception& e) {
    err << "orbalune: cannot write the preference store: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace app
