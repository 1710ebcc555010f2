#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <toml++/toml.h>

#include "core/Color.hpp"
#include "core/DataKeys.hpp"
#include "core/Fnv1a.hpp"
#include "core/Vec3.hpp"

namespace scene {

using core::Check;

// Reads one table of the scene data, checking types, ranges and array lengths. Every failure throws
// SceneDataError "FILE:LINE: key: what is wrong", with the line of the value (or of the table when the
// key is missing). Finish() refuses keys nobody read, which catches misspelt names. Objects are filled
// through their key lists with Read (below); the typed calls serve those and the tables' structure.
class TableReader {
 public:
  // `digest`, when given, takes in every value that Read fills (see Digest), here and in sub-tables.
  TableReader(const toml::table& table, std::string path, const std::string& source, core::Fnv1a* digest = nullptr);

  float Float(std::string_view key, Check check = Check::Any);
  double Double(std::string_view key, Check check = Check::Any);
  int32_t Int(std::string_view key, Check check = Check::Any);
  bool Bool(std::string_view key);
  std::string Text(std::string_view key, Check check = Check::Any);
  // Arrays with at least `minCount` entries.
  std::vector<float> Floats(std::string_view key, size_t minCount, Check check = Check::Any);
  std::vector<double> Doubles(std::string_view key, size_t minCount, Check check = Check::Any);
  std::vector<std::string> Texts(std::string_view key, size_t minCount);
  std::vector<core::Color> Colors(std::string_view key, size_t minCount);
  core::Vec2 Pair(std::string_view key, Check check = Check::Any);
  TableReader Table(std::string_view key);
  std::vector<TableReader> Tables(std::string_view key, size_t minCount);

  // A key the file no longer carries: its presence is an error that says why ("no longer read: WHY").
  void Retired(std::string_view key, std::string_view why);
  // A former spelling of `key`: its presence is an error that names the key to write instead.
  void Renamed(std::string_view was, std::string_view key);
  // Bounds checked against a value: "must be LEAST or later, WHY".
  int32_t IntAtLeast(std::string_view key, double least, std::string_view why);

  void Finish() const;
  // Fails at this key's value (or the table) with a message.
  [[noreturn]] void Fail(std::string_view key, const std::string& what) const;

  // Takes the bytes of a filled value into the digest (FNV-1a, 64 bits), if there is one.
  void Digest(const void* bytes, size_t size);

 private:
  const toml::node& Need(std::string_view key);
  const toml::array& NeedArray(std::string_view key, size_t minCount);
  double Number(const toml::node& node, const std::string& name, Check check) const;
  [[noreturn]] void FailAt(const toml::node* node, const std::string& name, const std::string& what) const;
  std::string Name(std::string_view key) const;

  const toml::table* table_;
  std::string path_;
  const std::string* source_;
  core::Fnv1a* digest_;
  std::set<std::string, std::less<>> read_;
};

namespace detail {

template <class V>
void DigestValue(TableReader& t, const V& value) {
  if constexpr (std::is_same_v<V, std::string>) {
    const uint64_t size = value.size();
    t.Digest(&size, sizeof size);
    t.Digest(value.data(), value.size());
  } else if constexpr (std::is_same_v<V, core::Color>) {
    const float channels[] = {value.r, value.g, value.b, value.a};
    t.Digest(channels, sizeof channels);
  } else if constexpr (std::is_same_v<V, core::Vec2>) {
    const float xy[] = {value.x, value.y};
    t.Digest(xy, sizeof xy);
  } else if constexpr (std::is_same_v<V, bool>) {
    const uint8_t b = value ? 1 : 0;
    t.Digest(&b, 1);
  } else if constexpr (std::is_arithmetic_v<V>) {
    t.Digest(&value, sizeof value);
  } else {  // an array
    const uint64_t size = value.size();
    t.Digest(&size, sizeof size);
    for (const auto& entry : value) DigestValue(t, entry);
  }
}

template <class V>
V ReadValue(TableReader& t, std::string_view key, const auto& k) {
  if constexpr (std::is_same_v<V, float>) return t.Float(key, k.check);
  else if constexpr (std::is_same_v<V, double>) return t.Double(key, k.check);
  else if constexpr (std::is_same_v<V, int32_t>)
    return k.check == Check::AtLeast ? t.IntAtLeast(key, k.least, k.why) : t.Int(key, k.check);
  else if constexpr (std::is_same_v<V, bool>) return t.Bool(key);
  else if constexpr (std::is_same_v<V, std::string>) return t.Text(key, k.check);
  else if constexpr (std::is_same_v<V, std::vector<float>>) return t.Floats(key, k.count, k.check);
  else if constexpr (std::is_same_v<V, std::vector<double>>) return t.Doubles(key, k.count, k.check);
  else if constexpr (std::is_same_v<V, std::vector<std::string>>) return t.Texts(key, k.count);
  else if constexpr (std::is_same_v<V, std::vector<core::Color>>) return t.Colors(key, k.count);
  else return t.Pair(key, k.check);
}

}  // namespace detail

// Fills `target` from the table through its key list: each key read, checked and stored in its member
// (and taken into the digest), a former spelling refused. The table's Finish() is the caller's, once
// every list that shares the table has read.
// GCC 12 at -O3 reports -Warray-bounds on `target.*member` for the variant's member-pointer types a
// struct does not have (never visited); kept off here only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
template <class T>
void Read(TableReader& table, T& target, std::type_identity_t<core::Keys<T>> keys) {
  for (const core::Key<T>& key : keys) {
    if (!key.was.empty()) table.Renamed(key.was, key.name);
    std::visit(
        [&](auto member) {
          auto& field = [&]() -> auto& {
            if constexpr (std::is_pointer_v<decltype(member)>) return member(target);
            else return target.*member;
          }();
          using V = std::remove_reference_t<decltype(field)>;
          field = detail::ReadValue<V>(table, key.name, key);
          detail::DigestValue(table, field);
        },
        key.member);
  }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace scene
