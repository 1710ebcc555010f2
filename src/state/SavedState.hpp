#pragma once
// What of the game's state is kept, under which names and within which ranges: the one list that the
// preference store, the cloud record (both ways), the checks of loaded values, the summary, the health
// check and the state hash iterate. Adding a saved value is one line of kSavedValues.
//
// Outside contracts (files, servers and tools depend on these names; never rename them):
//   - store keys: the preference store's keys on every player's disk ("SMoney", "AddonLev12", ...);
//   - record members: the cloud record's member names and their types (services/SaveEntry.hpp holds
//     the record's byte order);
//   - names: the summary's keys (tests, scripts, the soak and the balance tools read them).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/Rules.hpp"
#include "core/SavedValues.hpp"
#include "state/GameState.hpp"

namespace state {

// Which behaviour loads and saves the value with the rest of its own (when it does is part of the rules).
enum class Owner { Run, Ship };

template <class T>
using Field = T& (*)(GameState&);
using Member = std::variant<Field<float>, Field<int32_t>, Field<double>, Field<std::vector<float>>,
                            Field<std::vector<int32_t>>>;
// The member Value of the part Part of the state: At<&GameState::run, &Run::LightYear>.
template <auto Part, auto Value>
inline constexpr auto At = +[](GameState& state) -> auto& {
  return (state.*Part).*Value;
};

struct SavedValue {
  std::string_view name;      // the summary's and the state hash's
  std::string_view storeKey;  // the preference store's (an array's entries: key + index); empty: not stored
  std::string_view recordMember;  // the cloud record's; empty: not in the record
  Member member;
  core::ValueRule rule;  // an array's: each entry's
  Owner owner;
  // Arrays: the entries the rule covers (a stored entry past them is a key the game does not read), and
  // a cap that differs by entry.
  size_t ruledEntries = 0;
  double (*capOf)(size_t index) = nullptr;
  // An older integer form in the store, folded in at load and zeroed (a double kept as text only).
  std::string_view formerIntKey{};
};

namespace rule {
using enum core::OutOfRange;
inline constexpr double kIntMax = 2'147'483'647.0;
// Moving out at the fast rate adds 0.1 light-years a step, which single precision stops adding at 2^21.
inline constexpr core::ValueRule kDistance{0, 2'097'152.0, kRefuse, kClamp};
// A cooldown counts down to 0 and acts; it may end a step below 0. No scene timer is near the cap.
inline constexpr core::ValueRule kTimer{-1.0, 1'000'000.0, kClamp, kClamp};
inline constexpr core::ValueRule kBooster{-1.0, 120.0, kClamp, kClamp};  // the booster reward sets 120 s
inline constexpr core::ValueRule kFlag{0, 1, kClamp, kClamp};
inline constexpr core::ValueRule kCount{0, kIntMax, kRefuse, kClamp};
inline constexpr core::ValueRule kMoney{0, core::kMoneyCap, kRefuse, kClamp};
inline constexpr core::ValueRule kPowerStones{0, core::kPowerStoneCap, kRefuse, kClamp};
inline constexpr core::ValueRule kStones{0, core::kStoneCap, kRefuse, kClamp};
inline constexpr core::ValueRule kMoveCode{0, 4, kRefuse, kRefuse};
inline constexpr core::ValueRule kAddonLevel{0, 5000, kClamp, kClamp};  // each add-on's cap: AddonLevelCap
}  // namespace rule

// The highest level of an add-on (by its index, A = 0): the shop's (state/ShopRules.hpp).
double AddonLevelCap(size_t index);

using R = Run;
using W = Wallet;
using L = Levels;
using G = GameState;
constexpr size_t kArrayEntries = core::kMaxSavedArrayLength;

// clang-format off
inline constexpr SavedValue kSavedValues[] = {
  // name               store key          record member      member                                       rule
  {"LightYear",       "LightYear",       "LightYear",       At<&G::run, &R::LightYear>,       rule::kDistance, Owner::Run},
  {"BestLightYear",   "BestLightYear",   "BestLightYear",   At<&G::run, &R::BestLightYear>,   rule::kDistance, Owner::Run},
  {"MoveCode",        "",                "",                At<&G::run, &R::MoveCode>,        rule::kMoveCode, Owner::Run},
  {"EarthCoolCur",    "EarthCoolCur",    "EarthCoolCur",    At<&G::run, &R::EarthCoolCur>,    rule::kTimer,    Owner::Run},
  {"StarCur",         "StarCur",         "StarCur",         At<&G::run, &R::StarCur>,         rule::kTimer,    Owner::Run},
  {"NewPlayer",       "NewPlayer",       "NewPlayer",       At<&G::run, &R::NewPlayer>,       rule::kFlag,     Owner::Run},
  {"FBShare",         "FBShare",         "FBShare",         At<&G::run, &R::FBShare>,         rule::kFlag,     Owner::Run},
  {"QuestCoolCur",    "QuestCoolCur",    "QuestCoolCur",    At<&G::run, &R::QuestCoolCur>,    rule::kTimer,    Owner::Run, kArrayEntries},
  {"BigBang_CoolCur", "BigBang_CoolCur", "BigBang_CoolCur", At<&G::run, &R::BigBang_CoolCur>, rule::kTimer,    Owner::Ship},
  {"Barrier_CoolCur", "Barrier_CoolCur", "Barrier_CoolCur", At<&G::run, &R::Barrier_CoolCur>, rule::kTimer,    Owner::Ship},
  {"Money",           "SMoney",          "Money",           At<&G::wallet, &W::Money>,        rule::kMoney,    Owner::Ship, 0, nullptr, "Money"},
  {"PowerStone",      "PowerStone",      "PowerStone",      At<&G::wallet, &W::PowerStone>,   rule::kPowerStones, Owner::Ship},
  {"Stone",           "Stone",           "Stone",           At<&G::wallet, &W::Stone>,        rule::kStones,   Owner::Ship},
  {"KillStones",      "KillStones",      "KillStones",      At<&G::wallet, &W::KillStones>,   rule::kCount,    Owner::Ship},
  {"BasicLevel",      "BasicLevel",      "BasicLevel",      At<&G::levels, &L::BasicLevel>,   rule::kCount,    Owner::Ship},
  {"AddonLev",        "AddonLev",        "AddonLev",        At<&G::levels, &L::AddonLev>,     rule::kAddonLevel, Owner::Ship, kAddons, AddonLevelCap},
  {"SuperLevels",     "SuperLevels",     "SuperLevels",     At<&G::levels, &L::SuperLevels>,  rule::kCount,    Owner::Ship, kArrayEntries},
  {"BurnTime",        "BurnTime",        "BurnTime",        At<&G::levels, &L::BurnTime>,     rule::kBooster,  Owner::Ship},
};
// clang-format on

template <class T>
inline constexpr bool kIsArray = std::is_same_v<std::remove_const_t<T>, std::vector<float>> ||
                                 std::is_same_v<std::remove_const_t<T>, std::vector<int32_t>>;

// Calls visit(value, member) for each value of the list in its order; member is a reference to the
// state's float, int32_t, double or array (const when the state is).
template <class State, class Visit>
void ForEachValue(State& state, Visit&& visit) {
  static_assert(std::is_same_v<std::remove_const_t<State>, GameState>);
  for (const SavedValue& value : kSavedValues)
    std::visit(
        [&](auto field) {
          auto& member = field(const_cast<GameState&>(state));
          if constexpr (std::is_const_v<State>)
            visit(value, std::as_const(member));
          else
            visit(value, member);
        },
        value.member);
}

// Calls visit(value, index, number) for each number of the state: scalars once (index none), arrays
// once per entry.
template <class State, class Visit>
void ForEachNumber(State& state, Visit&& visit) {
  ForEachValue(state, [&](const SavedValue& value, auto& member) {
    if constexpr (kIsArray<std::remove_reference_t<decltype(member)>>) {
      for (size_t i = 0; i < member.size(); ++i) visit(value, std::optional<size_t>(i), member[i]);
    } else {
      visit(value, std::optional<size_t>(), member);
    }
  });
}

// A name with an array entry's index appended: ("AddonLev", 12) → "AddonLev12".
std::string EntryName(std::string_view name, std::optional<size_t> index);

// The range a number of the value must lie in (an array entry's own cap).
core::ValueRule RuleOf(const SavedValue& value, std::optional<size_t> index);

// The rule for a store key ("LightYear", "SMoney", "AddonLev12" ...) or a cloud record member ("Money",
// an array's entry by the member's name and index, as the store's keys are); none for names the game
// does not read.
std::optional<core::ValueRule> SavedValueRule(std::string_view key);
core::ValueVerdict CheckSavedValue(std::string_view key, double value);
// Whether the store keeps the value of this key as the text of a number (the money).
bool StoredAsText(std::string_view key);

}  // namespace state
