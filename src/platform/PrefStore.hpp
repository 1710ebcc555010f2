#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/Messages.hpp"

namespace eng {

// The durable key/value preference store: int, float and text values, each read with a default.
//
// Durability: Set* only marks the store dirty; Flush (the engine calls it at the end of every frame)
// writes a new file next to the store, flushes it to disk, keeps the current file as the backup, renames
// the new file over the store and flushes the directory. A crash at any moment therefore leaves the old
// or the new state whole; a stray temporary file from a crash is ignored and replaced.
// Floats are stored bit-exactly. A damaged store file (empty, cut short, garbage, a value of the wrong
// type) does not stop the game: it is kept aside under another name, a line on the store's messages
// says so, and the backup's values come back (the defaults when the backup is damaged too).
// A store built without a path keeps its values in memory only (tests).
//
// Values are checked as they are loaded when a check is given: it may keep a value, change it (clamp)
// or refuse it (the key is dropped, so its default applies). Whatever it changed is said on one line
// of the store's messages, the file as it was is kept aside as "<file>.refused-<n>", and the store is written back.
// A store opened to look only (`prefs show`) reports the same but renames and writes nothing.
class PrefStore {
 public:
  using Value = std::variant<int32_t, float, std::string>;
  // The value to keep for the key (maybe changed), or none to refuse it; `note` says what was wrong
  // whenever the value is not kept as it is.
  using ValueCheck = std::function<std::optional<Value>(std::string_view key, const Value& value, std::string& note)>;
  struct Options {
    ValueCheck check;
    bool lookOnly = false;
  };

  PrefStore() = default;
  explicit PrefStore(std::filesystem::path file);
  // `messages`: where a damaged, missing or refused file is reported.
  PrefStore(std::filesystem::path file, Options options, Messages messages = {});

  int32_t GetInt(std::string_view key, int32_t fallback) const;
  float GetFloat(std::string_view key, float fallback) const;
  std::string GetString(std::string_view key, std::string_view fallback) const;
  bool HasKey(std::string_view key) const;
  std::optional<Value> Get(std::string_view key) const;

  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);

  bool Dirty() const { return dirty_; }
  // Writes the file if anything changed; throws WriteError (DurableFile.hpp) when the disk refuses, and
  // the values stay dirty for the next try. A store opened to look only never writes.
  void Flush();
  // Headless runs simulate hours in seconds: a flush then writes at most once per `interval` of
  // wall-clock time (still whole files by rename), and FlushNow writes whatever is pending. Zero (the
  // default) writes at every Flush that has changes. A flush held by the interval reads the clock
  // again only every kFlushesPerClockRead calls (a flush a frame, at thousands of frames a second).
  void SetMinimumFlushInterval(std::chrono::milliseconds interval) { minimumInterval_ = interval; }
  std::chrono::milliseconds MinimumFlushInterval() const { return minimumInterval_; }
  void FlushNow();
  static constexpr int kFlushesPerClockRead = 16;

  const std::map<std::string, Value, std::less<>>& Values() const { return values_; }
  const std::filesystem::path& File() const { return file_; }

  // The file format, for the parser's own tests and fuzzing: parses text into values or gives the
  // reason it is refused.
  static std::variant<std::map<std::string, Value, std::less<>>, std::string> Parse(std::string_view text);
  static std::string Serialize(const std::map<std::string, Value, std::less<>>& values);

 private:
  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
  bool lookOnly_ = false;
  std::chrono::milliseconds minimumInterval_{0};
  std::optional<std::chrono::steady_clock::time_point> lastWrite_;
  int flushesBeforeClockRead_ = 0;
};

}  // namespace eng
