/*
 * Gives each non-empty sprite name a small integer id and turns ids back into names, through one
 * mutex-guarded table that only grows.
 */
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/Render.hpp"
#include "platform/SceneImpl.hpp"

namespace eng {

namespace {

// One table for the process: ids are small, stable, and their names never move (a deque).
struct SpriteTable {
  std::mutex mutex;
  std::deque<std::string> names;
  std::unordered_map<std::string, SpriteId, StringHash, std::equal_to<>> ids;
};

SpriteTable& Table() {
  static SpriteTable table;
  return table;
}

}  // namespace

SpriteId InternSprite(std::string_view name) {
  if (name.empty()) return kNoSprite;
  SpriteTable& table = Table();
  std::lock_guard lock(table.mutex);
  if (auto it = table.ids.find(name); it != table.ids.end()) return it->second;
  // Taken before the append, so the id is the name's own index: with two names stored, the third
  // gets 2.
  const auto id = static_cast<SpriteId>(table.names.size());
  table.names.emplace_back(name);
  table.ids.emplace(table.names.back(), id);
  return id;
}

const std::string& SpriteName(SpriteId id) {
  static const std::string kNone;
  SpriteTable& table = Table();
  std::lock_guard lock(table.mutex);
  if (id < 0 || static_cast<size_t>(id) >= table.names.size()) return kNone;
  // The caller reads this after the lock is released, which works because stored names are never
  // changed or removed.
  return table.names[static_cast<size_t>(id)];
}

}  // namespace eng
