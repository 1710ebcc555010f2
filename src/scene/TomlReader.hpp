#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <toml++/toml.h>

#include "core/Color.hpp"
#include "core/Vec3.hpp"

namespace scene {

// Range a number must lie in.
enum class Check { Any, Positive, NonNegative, Unit, PoolSize };
// Pools make all their copies at start: a capacity beyond this is a typo, not a design.
inline constexpr int32_t kMaxPoolSize = 100'000;  // CheckText names it

// Reads one table of the scene data, checking types, ranges and array lengths. Every failure throws
// SceneDataError "FILE:LINE: key: what is wrong", with the line of the value (or of the table when the
// key is missing). Finish() refuses keys nobody read, which catches misspelt names.
class TableReader {
 public:
  TableReader(const toml::table& table, std::string path, const std::string& source);

  float Float(std::string_view key, Check check = Check::Any);
  double Double(std::string_view key, Check check = Check::Any);
  int32_t Int(std::string_view key, Check check = Check::Any);
  bool Bool(std::string_view key);
  std::string Text(std::string_view key);
  // Arrays with at least `minCount` entries.
  std::vector<float> Floats(std::string_view key, size_t minCount, Check check = Check::Any);
  std::vector<double> Doubles(std::string_view key, size_t minCount, Check check = Check::Any);
  std::vector<std::string> Texts(std::string_view key, size_t minCount);
  std::vector<core::Color> Colors(std::string_view key, size_t minCount);
  core::Vec2 Pair(std::string_view key, Check check = Check::Any);
  TableReader Table(std::string_view key);
  std::vector<TableReader> Tables(std::string_view key, size_t minCount);

  void Finish() const;
  // Fails at this key's value (or the table) with a message.
  [[noreturn]] void Fail(std::string_view key, const std::string& what) const;

 private:
  const toml::node& Need(std::string_view key);
  const toml::array& NeedArray(std::string_view key, size_t minCount);
  double Number(const toml::node& node, const std::string& name, Check check) const;
  [[noreturn]] void FailAt(const toml::node* node, const std::string& name, const std::string& what) const;
  std::string Name(std::string_view key) const;

  const toml::table* table_;
  std::string path_;
  const std::string* source_;
  std::set<std::string, std::less<>> read_;
};

}  // namespace scene
