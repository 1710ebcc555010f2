// What PrefStoreFuzz found in the store's refusals, which go to stderr as they are: a key's control
// bytes came through raw (tests/fuzz/findings/pref_store/ replays the input found). A key named twice
// must keep its name in the reason too (emplace may move the key away before it finds the duplicate).
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "checks/PrefStoreCheck.hpp"
#include "platform/PrefStore.hpp"

namespace {

std::string Refusal(const std::string& entries, int count) {
  const auto parsed =
      eng::PrefStore::Parse(fuzz::Resealed("orbalune-prefs\t1\t" + std::to_string(count) + "\n" + entries));
  const auto* reason = std::get_if<std::string>(&parsed);
  return reason ? *reason : "(accepted)";
}

TEST(PrefStoreFindings, RefusalsNameTheKeyAsTheFileWritesIt) {
  EXPECT_EQ(Refusal(std::string("a\x10\0b\tint\tx\n", 10), 1),
            "line 2: \"x\" is not a value of type \"int\" for the key \"a\\x10\\x00b\"");
  EXPECT_EQ(Refusal("tab\\tkey\tint\t1\ntab\\tkey\tint\t2\n", 2), "line 3: the key \"tab\\tkey\" appears twice");
}

}  // namespace
