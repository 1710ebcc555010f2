/*
 * Moves numbers between the state and the preference store by walking kSavedValues. A member's C++
 * type picks its stored form: float, integer, or text for a double. Read and Write must agree on
 * that form, and loading and saving on EntryName's keys. Arrays must have their length before a
 * load, since it decides how many entries are read.
 */
#include "state/StateStore.hpp"

#include <algorithm>

#include "core/NumberText.hpp"

namespace state {

namespace {

template <class T>
T Read(eng::PrefStore& prefs, const SavedValue& value, const std::string& key, T fallback) {
  if constexpr (std::is_same_v<T, float>) {
    return prefs.GetFloat(key, fallback);
  } else if constexpr (std::is_same_v<T, int32_t>) {
    return prefs.GetInt(key, fallback);
  } else {
    // The game writes this text itself; anything unreadable counts as the fallback rather than stopping.
    double number = std::clamp(core::ParseNumber(prefs.GetString(key, "")).value_or(fallback),
                               value.rule.floor, value.rule.cap);
    if (!value.formerIntKey.empty()) {
      // Text "500" with an older integer of 200 loads as 700. A missing integer reads as 0 and
      // adds nothing.
      number = std::clamp(number + prefs.GetInt(value.formerIntKey, 0), value.rule.floor, value.rule.cap);
      prefs.SetInt(value.formerIntKey, 0);  // so that a second load adds nothing
    }
    return number;
  }
}

template <class T>
void Write(eng::PrefStore& prefs, const std::string& key, T number) {
  if constexpr (std::is_same_v<T, float>)
    prefs.SetFloat(key, number);
  else if constexpr (std::is_same_v<T, int32_t>)
    prefs.SetInt(key, number);
  else
    prefs.SetString(key, core::GeneralText(number));
}

}  // namespace

void LoadFromStore(eng::PrefStore& prefs, Owner owner, const GameState& fallback, GameState& state) {
  ForEachValue(state, [&](const SavedValue& value, auto& member) {
    // A value without a store key, such as MoveCode, keeps what the state already holds.
    if (value.owner != owner || value.storeKey.empty()) return;
    if constexpr (kIsArray<std::remove_reference_t<decltype(member)>>) {
      using Entry = typename std::remove_reference_t<decltype(member)>::value_type;
      // An empty array reads nothing, and stored entries past its length are ignored.
      for (size_t i = 0; i < member.size(); ++i)
        member[i] = Read(prefs, value, EntryName(value.storeKey, i), Entry{});
    } else {
      using T = std::remove_cvref_t<decltype(member)>;
      // The accessors take a mutable state, hence the cast; the fallback is only copied from.
      const T from = std::get<Field<T>>(value.member)(const_cast<GameState&>(fallback));
      member = Read(prefs, value, std::string(value.storeKey), from);
    }
  });
}

void SaveToStore(eng::PrefStore& prefs, Owner owner, const GameState& state) {
  // Scalars come without an index, so EntryName returns their bare key.
  ForEachNumber(state, [&](const SavedValue& value, std::optional<size_t> index, const auto& number) {
    if (value.owner == owner && !value.storeKey.empty())
      Write(prefs, EntryName(value.storeKey, index), number);
  });
}

// Names each owner in turn, so a new Owner needs its own call here or its values are left out.
void SaveToStore(eng::PrefStore& prefs, const GameState& state) {
  SaveToStore(prefs, Owner::Run, state);
  SaveToStore(prefs, Owner::Ship, state);
}

void SaveToStore(eng::PrefStore& prefs, const GameState& state, const void* member) {
  ForEachValue(state, [&](const SavedValue& value, const auto& field) {
    // Matched by address, so the pointer must point into this same state; a copy's member matches
    // nothing and nothing is written. For an array, pass the vector itself, and all its entries
    // are written.
    if (static_cast<const void*>(&field) != member || value.storeKey.empty()) return;
    if constexpr (kIsArray<std::remove_cvref_t<decltype(field)>>) {
      for (size_t i = 0; i < field.size(); ++i) Write(prefs, EntryName(value.storeKey, i), field[i]);
    } else {
      Write(prefs, std::string(value.storeKey), field);
    }
  });
}

}  // namespace state
