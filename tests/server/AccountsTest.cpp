// What the API takes as names, passwords and scores, and every way of leaving: a password change,
// signing out everywhere and deleting the account. Against both database engines.
#include <gtest/gtest.h>

#include "ServerFixture.hpp"

namespace servertest {
namespace {

// Each test starts its own server through the fixture, makes accounts with NewAccount and then
// judges plain requests by their status and JSON body. The steps inside a test build on each
// other: tokens, link codes and best scores made early are what later lines expect to work, to be
// refused or to be gone, so their order matters. Two tests also go beneath the API to the store,
// one to hand it a NUL directly and one to plant accounts that the API would answer with 409.
constexpr const char* kDistance = "/v1/leaderboards/orbalune_lb_best_distance";
constexpr const char* kKills = "/v1/leaderboards/orbalune_lb_meteors_destroyed";

// Hands back refusals as well as successes, so a caller can check the status, the account name or
// the new token.
Answer SignIn(RunningServer& s, const std::string& name, const std::string& password) {
  return s.Json("POST", "/v1/sessions", {{"name", name}, {"password", password}});
}

TEST_P(ServerTest, ControlCharactersAndEasyPasswordsAreRefused) {
  RunningServer& s = Start();
  // This account has the very password the first rows send. A name or password cut short at its
  // NUL would therefore match it and sign in, and the row would see a success instead of 400.
  s.NewAccount("victim", "a good password");
  struct Case {
    const char* path;
    std::string name, password;
    int status;
  } cases[] = {
      // A NUL once signed in as the name before it, each spelling with its own rate bucket.
      {"/v1/sessions", std::string("victim\0anything", 15), "a good password", 400},
      {"/v1/sessions", "victim", std::string("a good password\0", 16), 400},
      {"/v1/sessions", "victim\t", "a good password", 400},
      {"/v1/sessions", "victim", "a good\x7fpassword", 400},
      {"/v1/sessions", "victim", "a good\xc2\x85password", 400},  // NEXT LINE, a C1 control
      {"/v1/accounts", "newcomer", "12345678", 400},
      {"/v1/accounts", "newcomer", "PassWord", 400},
      {"/v1/accounts", "newcomer", "        ", 400},
      {"/v1/accounts", "newcomer", "abababab", 400},
      {"/v1/accounts", "newcomer", "newcomer99", 400},
      {"/v1/accounts", "newcomer", "비밀번호", 400},  // 12 bytes, 4 characters
      {"/v1/accounts", "newcomer", "달빛 아래 궤도를 돈다", 201},
  };
  // The rows share the name "newcomer" and run in order. The name has to be still free at the last
  // row, the one sign-up that gets 201; had an earlier password been accepted, that row would fail
  // and the last one would meet a taken name.
  for (const Case& c : cases) {
    const Answer a = s.Json("POST", c.path, {{"name", c.name}, {"password", c.password}});
    // Name and password are printed as JSON, which writes a NUL or a tab as a visible escape.
    EXPECT_EQ(a.status, c.status) << c.path << " " << json(c.name).dump() << " " << json(c.password).dump() << " "
                                  << a.body.dump();
  }
  // The store refuses a NUL on its own too.
  EXPECT_THROW(s.store().FindAccount(std::string("victim\0x", 8)), server::DatabaseError);
}

TEST_P(ServerTest, NamesAreOneWhateverTheirCase) {
  RunningServer& s = Start();
  s.NewAccount("Alice", "correct horse");
  EXPECT_EQ(s.Json("POST", "/v1/accounts", {{"name", "alice"}, {"password", "another one"}}).status, 409);
  EXPECT_EQ(s.Json("POST", "/v1/accounts", {{"name", "ALICE"}, {"password", "another one"}}).status, 409);
  // Signing in with a third spelling must find the account, and the answer carries the spelling
  // given at sign-up, not the one typed here.
  const Answer in = SignIn(s, "aLiCe", "correct horse");
  ASSERT_EQ(in.status, 200);
  EXPECT_EQ(in.body["account"], "Alice");
}

// Accounts told apart by case alone before names became one whatever their case: each keeps its
// exact spelling; any other spelling is the oldest one's.
TEST_P(ServerTest, AccountsThatDifferedByCaseAloneStillSignIn) {
  {
    // The accounts are written straight into a database migrated only to version 1, because the
    // current API refuses a second spelling of a taken name. The block closes this connection
    // before the server starts.
    auto db = server::OpenDatabase(db_->Address());
    server::Store store(*db);
    ASSERT_EQ(store.Migrate(1), 1);
    // Each spelling gets its own password, so a sign-in that succeeds also proves which of the
    // three rows was matched. All have created_at 0, so that column cannot tell which is oldest;
    // the test expects the first one inserted.
    db->Transact(true, [](server::Transaction& tx) {
      for (const char* name : {"Alice", "alice", "ALICE"})
        tx.Exec("INSERT INTO accounts (name, password_hash, created_at) VALUES (?, ?, 0)",
                {std::string(name), server::HashPassword(std::string("password of ") + name)});
    });
  }
  RunningServer& s = Start();
  for (const char* name : {"Alice", "alice", "ALICE"})
    EXPECT_EQ(SignIn(s, name, std::string("password of ") + name).body["account"], name);
  // No row is spelled "aLICE", so the exact match fails and the name falls to "Alice", whose
  // password is the one that must fit.
  EXPECT_EQ(SignIn(s, "aLICE", "password of Alice").body["account"], "Alice");
  EXPECT_EQ(s.Json("POST", "/v1/accounts", {{"name", "alicE"}, {"password", "another one"}}).status, 409);
}

TEST_P(ServerTest, APasswordChangeEndsEveryOtherWayIn) {
  RunningServer& s = Start();
  // Three ways in are open before the change: this session, a second session, and an unused link
  // code issued to the second one. Only this session may outlast it.
  const std::string here = s.NewAccount("alice", "correct horse");
  const std::string there = SignIn(s, "alice", "correct horse").body["token"];
  const std::string code = s.Send("POST", "/v1/link-codes", "", there).body["code"];
  const auto change = [&](const std::string& token, const std::string& current, const std::string& next) {
    return s.Json("PUT", "/v1/account/password", {{"password", current}, {"new_password", next}}, token).status;
  };
  EXPECT_EQ(change(here, "wrong horse", "battery staple"), 403);  // a stolen token alone is not enough
  // The refused attempts come before the successful one and must leave the password as it was, or
  // "correct horse" would no longer be accepted as the current one two lines below.
  EXPECT_EQ(change(here, "correct horse", "password1"), 400);
  EXPECT_EQ(change("", "correct horse", "battery staple"), 401);
  EXPECT_EQ(change(here, "correct horse", "battery staple"), 204);
  EXPECT_EQ(s.Send("GET", "/v1/me", "", here).status, 200);
  EXPECT_EQ(s.Send("GET", "/v1/me", "", there).status, 401);
  EXPECT_EQ(s.Json("POST", "/v1/sessions/link", {{"code", code}}).status, 401);
  EXPECT_EQ(SignIn(s, "alice", "correct horse").status, 401);
  EXPECT_EQ(SignIn(s, "alice", "battery staple").status, 200);
}

TEST_P(ServerTest, SigningOutEverywhereEndsLinkCodesToo) {
  RunningServer& s = Start();
  const std::string token = s.NewAccount("alice");
  // A link code opens a session without a password, so one left valid would let a device back in
  // after every session was ended.
  const std::string code = s.Send("POST", "/v1/link-codes", "", token).body["code"];
  EXPECT_EQ(s.Send("DELETE", "/v1/sessions", "", token).status, 200);
  EXPECT_EQ(s.Json("POST", "/v1/sessions/link", {{"code", code}}).status, 401);
}

TEST_P(ServerTest, ADeletedAccountLeavesNothingAndItsNameIsFreeAgain) {
  RunningServer& s = Start();
  const std::string alice = s.NewAccount("alice", "correct horse"), bob = s.NewAccount("bob");
  // Alice gets a save, a score, an achievement and a link code, so the deletion has data of
  // several kinds to remove.
  ASSERT_EQ(s.Save(alice, Record(5), 1).status, 200);
  ASSERT_EQ(s.Json("POST", std::string(kKills) + "/scores", {{"score", 9}}, alice).status, 200);
  ASSERT_EQ(s.Json("POST", "/v1/achievements/first", {{"percent", 100}}, alice).status, 200);
  s.Send("POST", "/v1/link-codes", "", alice);
  // A valid token with the wrong password gets 403 and deletes nothing: the same token still works
  // for the next request.
  EXPECT_EQ(s.Json("DELETE", "/v1/account", {{"password", "wrong horse"}}, alice).status, 403);
  EXPECT_EQ(s.Json("DELETE", "/v1/account", {{"password", "correct horse"}}, alice).status, 204);
  EXPECT_EQ(s.Send("GET", "/v1/me", "", alice).status, 401);
  EXPECT_EQ(SignIn(s, "alice", "correct horse").status, 401);
  // Bob is here to look at the board, since Alice's token has ended with her account.
  EXPECT_EQ(s.Send("GET", kKills, "", bob).body["count"], 0);
  // The same name is taken anew. Anything left behind under it would show up as a save or an
  // achievement of the new account.
  const std::string again = s.NewAccount("alice", "a new start");
  EXPECT_FALSE(s.Send("GET", "/v1/saves/Orbalune", "", again).body["exists"]);
  EXPECT_TRUE(s.Send("GET", "/v1/achievements", "", again).body["achievements"].empty());
}

TEST_P(ServerTest, ScoresTheGameCannotReachAreRefused) {
  RunningServer& s = Start();
  const std::string a = s.NewAccount("ann"), b = s.NewAccount("ben");
  // The score is an int64_t because 2^53 and 2^31 do not fit in a 32-bit int.
  const auto submit = [&](const std::string& token, const char* board, int64_t score) {
    return s.Json("POST", std::string(board) + "/scores", {{"score", score}}, token).status;
  };
  // Ann has no best distance yet, so these refusals come from the board's fixed ceiling and not
  // from how fast a score may grow. The distance ceiling is 2,097,152, which Ben reaches exactly
  // below; the one for kills is 2^31 - 1.
  EXPECT_EQ(submit(a, kDistance, int64_t{1} << 53), 422);
  EXPECT_EQ(submit(a, kDistance, 2'097'153), 422);
  EXPECT_EQ(submit(a, kKills, int64_t{1} << 31), 422);
  EXPECT_EQ(submit(a, kKills, (int64_t{1} << 31) - 1), 200);
  EXPECT_EQ(submit(b, kDistance, 2'097'152), 200);  // a first score: play before the account counts
  // After a best of 100, a few seconds later: the warp's 1,920 and 5 light-years a second.
  EXPECT_EQ(submit(a, kDistance, 100), 200);
  // From 100 to 5000 is a gain of 4,900. Beyond the 1,920 of the warp, the rest would take about
  // ten minutes at 5 a second, far longer than this test has run. The gain to 1926 is 1,826, which
  // the warp alone covers.
  EXPECT_EQ(submit(a, kDistance, 5000), 422);
  EXPECT_EQ(submit(a, kDistance, 1926), 200);
  // The accepted score replaced the best of 100, and the refused 5000 left no trace.
  EXPECT_EQ(s.Send("GET", kDistance, "", a).body["me"]["score"], 1926);
  // The second name is a real board's with one character added, so a match on the beginning alone
  // would be noticed.
  for (const char* unknown : {"/v1/leaderboards/best", "/v1/leaderboards/orbalune_lb_best_distance2"}) {
    EXPECT_EQ(s.Send("GET", unknown, "", a).status, 404) << unknown;
    EXPECT_EQ(s.Json("POST", std::string(unknown) + "/scores", {{"score", 1}}, a).status, 404) << unknown;
  }
}

}  // namespace
}  // namespace servertest
