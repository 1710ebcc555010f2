#pragma once
// The keys of the scene data, declared by the class whose members they fill: a behaviour (or a
// builder's own struct) lists each key once, beside its members,
//
//   static constexpr core::Key<LaserMove> kKeys[] = {{"CoolMax", &LaserMove::CoolMax,
//   core::Check::NonNegative}};
//
// and the scene data's reader (scene/TomlReader.hpp, Read) fills an object from one table of the file
// through that list: the member's type decides what the key must hold, the check what range it must
// lie in, and every key the table holds must be listed by someone (an unknown key is an error).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/Color.hpp"
#include "core/Vec3.hpp"

namespace core {

// What a value must satisfy beyond its type. Numbers: a range (an array's check applies to each
// entry). Text: WebAddress.
enum class Check {
  Any,
  Positive,
  NonNegative,
  Unit,        // 0..1
  PoolSize,    // 0..kMaxPoolSize
  AtLeast,     // Key::least or more; Key::why says what needs it
  WebAddress,  // text starting with https:// or http://
};

// Pools make all their copies at start: a capacity beyond this is a typo, not a design.
inline constexpr int32_t kMaxPoolSize = 100'000;

template <class T>
struct Key {
  // The kinds of member a key can fill. Arrays must hold at least `count` entries; colours are
  // [r, g, b] or [r, g, b, a] with channels 0..1; a Vec2 is [x, y]. A float that lives inside an
  // array of T (one slot's field) is reached through a function that returns it.
  using FloatIn = float& (*)(T&);
  using Member = std::variant<float T::*, double T::*, int32_t T::*, bool T::*, std::string T::*,
                              std::vector<float> T::*, std::vector<double> T::*,
                              std::vector<std::string> T::*, std::vector<Color> T::*, Vec2 T::*, FloatIn>;

  std::string_view name;
  Member member;
  Check check = Check::Any;
  size_t count = 0;        // arrays: the entries the game indexes (0 .. count - 1)
  std::string_view was{};  // a former spelling of the key, refused with a message naming this one
  double least = 0;        // Check::AtLeast
  std::string_view why{};  // Check::AtLeast: what needs the bound
};

// A key list; a C array of keys converts to it.
template <class T>
using Keys = std::span<const Key<T>>;

}  // namespace core
