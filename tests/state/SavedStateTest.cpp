/*
 * Checks how the numbers of a GameState travel to the preference store and back, driven by the
 * table of saved values instead of a hand-written list. ForEachNumber hands out each number with
 * its table entry and index, EntryName turns those two into a name, and the rules give its limits.
 * Loading is split by owner, so a complete load takes one call for Run and one for Ship.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "core/Rules.hpp"
#include "platform/PrefStore.hpp"
#include "services/SaveEntry.hpp"
#include "state/SavedState.hpp"
#include "state/StateStore.hpp"

namespace {

// A state whose every number differs from its default and from every other, within its rule.
state::GameState Distinct() {
  state::GameState game;
  // The list is sized before the walk so that its five elements exist to be visited.
  game.run.QuestCoolCur.assign(5, 0);
  int k = 0;
  state::ForEachNumber(game, [&](const state::SavedValue& value, std::optional<size_t> index, auto& number) {
    const core::ValueRule rule = state::RuleOf(value, index);
    // The added part cycles through 1, 1.25 and 1.5, so a floor of 0 gives those values, and an
    // integer member keeps just the 1. The cap wins where the sum would exceed it. Quarters are
    // exact in binary, which lets the test compare with plain equality.
    number = static_cast<std::remove_reference_t<decltype(number)>>(std::min(rule.floor + 1 + 0.25 * (k++ % 3), rule.cap));
  });
  return game;
}

state::GameState Fresh() {
  // Sized like the list in Distinct, so walks over both states visit the same entries.
  state::GameState game;
  game.run.QuestCoolCur.assign(5, 0);
  return game;
}

TEST(SavedState, EveryStoredValueGoesToTheStoreAndBackAsItWas) {
  const state::GameState saved = Distinct();
  eng::PrefStore prefs;
  state::SaveToStore(prefs, saved);
  state::GameState loaded = Fresh();
  state::LoadFromStore(prefs, state::Owner::Run, {}, loaded);
  state::LoadFromStore(prefs, state::Owner::Ship, {}, loaded);

  const state::GameState fresh = Fresh();
  std::set<std::string> keys;
  state::ForEachNumber(saved, [&](const state::SavedValue& value, std::optional<size_t> index, auto number) {
    const std::string name = state::EntryName(value.name, index);
    double back = 0, untouched = 0;
    state::ForEachNumber(loaded, [&](const state::SavedValue& v, std::optional<size_t> i, auto n) {
      // Entries are matched by address, which works because each walk hands out references into
      // the same table; the index then tells array elements apart.
      if (&v == &value && i == index) back = static_cast<double>(n);
    });
    state::ForEachNumber(fresh, [&](const state::SavedValue& v, std::optional<size_t> i, auto n) {
      if (&v == &value && i == index) untouched = static_cast<double>(n);
    });
    // A value without a store key must come back as the fresh state had it, which shows that the
    // load left it alone.
    if (value.storeKey.empty()) {
      EXPECT_EQ(back, untouched) << name << " is not stored";
    } else {
      EXPECT_EQ(back, static_cast<double>(number)) << name;
      keys.insert(state::EntryName(value.storeKey, index));
      // Loading writes to the store as well, so this key is expected there too.
      if (!value.formerIntKey.empty()) keys.emplace(value.formerIntKey);  // zeroed by the load
    }
  });
  std::set<std::string> written;
  for (const auto& [key, value] : prefs.Values()) written.insert(key);
  EXPECT_EQ(written, keys) << "the store holds the declared keys and no others";
  // Guards against an empty table, with which the comparisons above would pass without checking
  // anything.
  EXPECT_FALSE(keys.empty());
}

TEST(SavedState, AMissingKeyGivesTheFallbackAndTheOlderMoneyIsFoldedInOnce) {
  eng::PrefStore prefs;
  prefs.SetString("SMoney", "1000");
  // The first Ship load adds both entries, 1000 + 234 = 1234, and sets this one to 0. Nothing is
  // saved in between, so the second load finds 1000 + 0.
  prefs.SetInt("Money", 234);
  state::GameState fallback;
  fallback.run.BestLightYear = 12;
  state::GameState game = Fresh();
  state::LoadFromStore(prefs, state::Owner::Run, fallback, game);
  state::LoadFromStore(prefs, state::Owner::Ship, fallback, game);
  EXPECT_EQ(game.run.BestLightYear, 12);
  EXPECT_EQ(game.wallet.Money, 1234);
  EXPECT_EQ(prefs.GetInt("Money", -1), 0);
  state::LoadFromStore(prefs, state::Owner::Ship, fallback, game);
  EXPECT_EQ(game.wallet.Money, 1000) << "a second load reads the text alone";
}

TEST(SavedState, OneValueIsSavedAloneByItsMember) {
  eng::PrefStore prefs;
  state::GameState game = Distinct();
  // The value is picked by its address, so the pointer must lead into the same state that is
  // passed.
  state::SaveToStore(prefs, game, &game.run.NewPlayer);
  ASSERT_EQ(prefs.Values().size(), 1u);
  EXPECT_EQ(prefs.GetInt("NewPlayer", -1), game.run.NewPlayer);
}

TEST(SavedState, EveryRecordMemberIsAStateValueOrTheRecordsOwn) {
  // These two names belong to the record itself and have no entry in the table of state values.
  std::set<std::string> record, declared{"Version", "Test"};
  SaveEntry entry;
  VisitSaveEntryMembers(entry, [&](std::string_view name, auto&) { record.emplace(name); });
  for (const state::SavedValue& value : state::kSavedValues)
    if (!value.recordMember.empty()) declared.emplace(value.recordMember);
  EXPECT_EQ(record, declared);
}

TEST(SavedState, TheRuleOfAStoreKeyOrARecordMember) {
  struct Case {
    std::string_view key;
    std::optional<double> cap;  // none: the game does not read the name
  };
  // Indexes are checked against the size of each list: AddonLev ends at 15 and SuperLevels at 63.
  // A leading zero, as in "AddonLev012", makes the name unknown.
  const Case cases[] = {
      {"LightYear", 2'097'152.0},
      {"SMoney", core::kMoneyCap},
      {"Money", core::kMoneyCap},
      {"AddonLev0", 5000},
      {"AddonLev12", 500},
      {"AddonLev15", 50},
      {"AddonLev16", std::nullopt},
      {"AddonLev012", std::nullopt},
      {"SuperLevels63", 2'147'483'647.0},
      {"SuperLevels64", std::nullopt},
      {"QuestCoolCur4", 1'000'000.0},
      {"BurnTime", 120},
      {"MoveCode", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<core::ValueRule> rule = state::SavedValueRule(c.key);
    // Fatal on a mismatch, so the cap is never read from an empty optional.
    ASSERT_EQ(rule.has_value(), c.cap.has_value()) << c.key;
    if (rule) {
      EXPECT_EQ(rule->cap, *c.cap) << c.key;
    }
  }
  // Too large a value is cut to the cap, 900 to 500, whereas one below the floor is refused
  // outright.
  EXPECT_EQ(state::CheckSavedValue("AddonLev12", 900).value, 500);
  EXPECT_EQ(state::CheckSavedValue("Stone", -1).kind, core::ValueVerdict::Kind::kRefused);
}

}  // namespace
