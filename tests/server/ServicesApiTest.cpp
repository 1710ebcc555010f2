// The services API against both database engines: accounts and tokens, the saved game and its
// conflicts, refusals that leave the save alone, one account against another, leaderboards,
// achievements, link codes, limits.
#include <gtest/gtest.h>

#include "RawClient.hpp"
#include "ServerFixture.hpp"

namespace servertest {
namespace {

using server::ServerConfig;

// Signing up and signing in each give a token. The test follows both, through wrong credentials
// and then through the two ways of signing out.
TEST_P(ServerTest, AccountsSignInAndRevokedTokensAreRefused) {
  RunningServer& s = Start();
  const std::string first = s.NewAccount("alice", "correct horse");
  EXPECT_EQ(s.Json("POST", "/v1/accounts", {{"name", "alice"}, {"password", "another one"}}).status, 409);

  struct Case {
    json body;
    int status;
  } cases[] = {
      {{{"name", "al"}, {"password", "long enough"}}, 400},          // name too short
      {{{"name", "bad name!"}, {"password", "long enough"}}, 400},   // a space and '!'
      {{{"name", "carol"}, {"password", "short"}}, 400},             // weak password
      {{{"name", "carol"}}, 400},                                    // no password
      {{{"name", 5}, {"password", "long enough"}}, 400},             // wrong type
  };
  for (const Case& c : cases) EXPECT_EQ(s.Json("POST", "/v1/accounts", c.body).status, c.status) << c.body.dump();
  // Sent as raw text, because the Json helper can only send what is already valid JSON.
  EXPECT_EQ(s.Send("POST", "/v1/accounts", "{not json").status, 400);

  EXPECT_EQ(s.Json("POST", "/v1/sessions", {{"name", "alice"}, {"password", "wrong horse"}}).status, 401);
  // An unknown name gets the same 401 as a wrong password, so the status does not tell which names
  // exist.
  EXPECT_EQ(s.Json("POST", "/v1/sessions", {{"name", "nobody"}, {"password", "correct horse"}}).status, 401);
  const Answer signedIn = s.Json("POST", "/v1/sessions", {{"name", "alice"}, {"password", "correct horse"}});
  ASSERT_EQ(signedIn.status, 200);
  const std::string second = signedIn.body["token"];
  EXPECT_NE(first, second);

  EXPECT_EQ(s.Send("GET", "/v1/me", "", second).body["account"], "alice");
  // One token is far too short, one is a real token with a character added, and one is a plausible
  // length but was never issued.
  for (const std::string& wrong : {std::string("0123"), first + "0", std::string(64, 'a')})
    EXPECT_EQ(s.Send("GET", "/v1/me", "", wrong).status, 401) << wrong;
  EXPECT_EQ(s.Send("GET", "/v1/me").status, 401);
  // The token is valid but comes under another scheme. The empty token argument keeps the helper
  // from adding a Bearer header beside it.
  EXPECT_EQ(s.Send("GET", "/v1/me", "", "", {{"Authorization", "Basic " + first}}).status, 401);

  // Signing out revokes that token only; signing out everywhere revokes the rest.
  EXPECT_EQ(s.Send("DELETE", "/v1/sessions/current", "", first).status, 204);
  EXPECT_EQ(s.Send("GET", "/v1/me", "", first).status, 401);
  EXPECT_EQ(s.Send("GET", "/v1/saves/Orbalune", "", first).status, 401);
  EXPECT_EQ(s.Send("GET", "/v1/me", "", second).status, 200);
  // The first token is already gone and the failed sign-ins made none, so the one revoked is the
  // caller's own.
  EXPECT_EQ(s.Send("DELETE", "/v1/sessions", "", second).body["revoked"], 1);
  EXPECT_EQ(s.Send("GET", "/v1/me", "", second).status, 401);
}

// A commit based on the current version replaces the save. One based on an older version goes in
// only if its played time is longer than the stored one, and a tie keeps what is stored.
TEST_P(ServerTest, CommitsReplaceAndConflictsKeepTheLongestPlayedTime) {
  RunningServer& s = Start();
  const std::string token = s.NewAccount("alice");
  Answer open = s.Send("GET", "/v1/saves/Orbalune", "", token);
  ASSERT_EQ(open.status, 200);
  // An account that never saved gets a normal answer with version 0, which is the base its first
  // commit uses.
  EXPECT_FALSE(open.body["exists"]);
  EXPECT_EQ(open.body["version"], 0);
  EXPECT_TRUE(s.Stored(token).empty());

  Answer first = s.Save(token, Record(100), 50'000);
  ASSERT_EQ(first.status, 200) << first.body.dump();
  EXPECT_EQ(first.body["version"], 1);
  EXPECT_EQ(first.body["kept"], "this");
  EXPECT_EQ(s.Stored(token), Record(100));
  // A plain update replaces, whatever its played time (it is the time of day the game saved at).
  Answer second = s.Save(token, Record(200), 10'000);
  // Played time fell from 50,000 to 10,000, yet the commit wins because its base, fetched by Save,
  // was the current version 1.
  EXPECT_EQ(second.body["version"], 2);
  EXPECT_EQ(MoneyOf(s.Stored(token)), 200);

  // Two devices opened version 2. The first commit goes in; the second conflicts with it.
  Answer a = s.Save(token, Record(300), 40'000, 2);
  // Base 2 is still current here, so this is no conflict and the save moves to version 3.
  EXPECT_EQ(a.body["kept"], "this");
  Answer shorter = s.Save(token, Record(400), 30'000, 2);
  // Base 2 is now behind version 3, and 30,000 is less than the stored 40,000. The answer
  // describes the save that stayed, and the version does not move.
  EXPECT_EQ(shorter.body["kept"], "stored");
  EXPECT_EQ(shorter.body["version"], 3);
  EXPECT_EQ(shorter.body["played_ms"], 40'000);
  EXPECT_EQ(MoneyOf(s.Stored(token)), 300);
  Answer tie = s.Save(token, Record(450), 40'000, 2);
  EXPECT_EQ(tie.body["kept"], "stored");
  Answer longer = s.Save(token, Record(500), 45'000, 2);
  // The base is just as old, but 45,000 beats 40,000, so this commit replaces the save and makes
  // version 4.
  EXPECT_EQ(longer.body["kept"], "this");
  EXPECT_EQ(longer.body["version"], 4);
  EXPECT_EQ(MoneyOf(s.Stored(token)), 500);

  // The history holds every commit, the ones that lost too, newest first; one rolls back.
  Answer history = s.Send("GET", "/v1/saves/Orbalune/history", "", token);
  // Six commits were sent, with money 100, 200, 300, 400, 450 and 500. Newest first, index 0 is
  // the 500, index 1 the tie at 450 and index 5 the first.
  ASSERT_EQ(history.body["history"].size(), 6u);
  EXPECT_EQ(history.body["history"][0]["played_ms"], 45'000);
  EXPECT_FALSE(history.body["history"][1]["kept"]);  // the tie
  const int64_t firstId = history.body["history"][5]["id"];
  Answer back = s.Json("POST", "/v1/saves/Orbalune/rollback", {{"id", firstId}}, token);
  ASSERT_EQ(back.status, 200);
  // A rollback is a new version on top of 4, not a return to version 1, so a device that still
  // holds version 4 is then out of date.
  EXPECT_EQ(back.body["version"], 5);
  EXPECT_EQ(s.Stored(token), Record(100));
  // An id that is not in the history and a save name the server does not know both give 404.
  EXPECT_EQ(s.Json("POST", "/v1/saves/Orbalune/rollback", {{"id", 999999}}, token).status, 404);
  EXPECT_EQ(s.Send("GET", "/v1/saves/Other", "", token).status, 404);
}

TEST_P(ServerTest, HistoryIsBounded) {
  ServerConfig config = RunningServer::Loose();
  config.historyLimit = 3;
  RunningServer& s = Start(config);
  const std::string token = s.NewAccount("alice");
  // Save fetches the base each time, so none of these conflict and commit number i becomes version
  // i.
  for (int i = 1; i <= 6; ++i) ASSERT_EQ(s.Save(token, Record(i), i).status, 200);
  const json history = s.Send("GET", "/v1/saves/Orbalune/history", "", token).body["history"];
  ASSERT_EQ(history.size(), 3u);
  // Six commits with room for three leave versions 6, 5 and 4; the oldest are dropped first.
  EXPECT_EQ(history[0]["version"], 6);
  EXPECT_EQ(history[2]["version"], 4);
}

// Starts from one good save at version 1, sends bodies that must be refused, and checks after each
// one that the stored bytes are the same.
TEST_P(ServerTest, OversizedMalformedOrForgedRecordsLeaveTheSaveUnchanged) {
  RunningServer& s = Start();
  const std::string token = s.NewAccount("alice");
  ASSERT_EQ(s.Save(token, Record(100), 1000).status, 200);

  std::vector<uint8_t> forgedClass = Record(999);
  const std::string name = "CloudSaving+SaveEntry";
  auto at = std::search(forgedClass.begin(), forgedClass.end(), name.begin(), name.end());
  // Without the name in the bytes, the write 12 places further on would fall outside the buffer.
  ASSERT_NE(at, forgedClass.end());
  *(at + 12) = 'X';  // another class of the same length
  // The first 12 characters, up to and including the plus sign, are still intact, so they are what
  // the search uses. The byte after them becomes 0xFF, which never occurs in UTF-8.
  std::vector<uint8_t> notUtf8Class = forgedClass;
  *(std::search(notUtf8Class.begin(), notUtf8Class.end(), name.begin(), name.begin() + 12) + 12) = 0xFF;
  std::vector<uint8_t> cut = Record(999);
  cut.resize(60);
  // A good record sits at the front of 9000 bytes, so size is the one thing wrong with it: 8 KB is
  // 8192.
  std::vector<uint8_t> padded(9000, 0);  // over the size of a saved game
  const std::vector<uint8_t> record = Record(999);
  std::copy(record.begin(), record.end(), padded.begin());
  // Infinity can be written as a double, so the record is well formed and must be refused for its
  // value.
  std::vector<uint8_t> notFinite = Record(std::numeric_limits<double>::infinity());

  // Where a base is given it is the current version 1, so a body accepted by mistake would replace
  // the save even with its short played time. The statuses split by cause: 400 for bad JSON or
  // fields, 413 for sizes, empty data included, and 422 for bytes that are not an acceptable
  // record.
  struct Case {
    const char* what;
    std::string body;
    int status;
  } cases[] = {
      {"bytes of another class", json{{"base_version", 1}, {"played_ms", 5}, {"description", "x"}, {"data", eng::Base64Encode(forgedClass)}}.dump(), 422},
      {"a class name that is not UTF-8", json{{"base_version", 1}, {"played_ms", 5}, {"description", "x"}, {"data", eng::Base64Encode(notUtf8Class)}}.dump(), 422},
      {"a record cut short", json{{"base_version", 1}, {"played_ms", 5}, {"description", "x"}, {"data", eng::Base64Encode(cut)}}.dump(), 422},
      {"money that is not a number", json{{"base_version", 1}, {"played_ms", 5}, {"description", "x"}, {"data", eng::Base64Encode(notFinite)}}.dump(), 422},
      {"text, not a record", json{{"base_version", 1}, {"played_ms", 5}, {"description", "x"}, {"data", eng::Base64Encode(std::vector<uint8_t>{'h', 'i'})}}.dump(), 422},
      {"no bytes", json{{"base_version", 1}, {"played_ms", 5}, {"description", "x"}, {"data", ""}}.dump(), 413},
      {"over 8 KB", json{{"base_version", 1}, {"played_ms", 5}, {"description", "x"}, {"data", eng::Base64Encode(padded)}}.dump(), 413},
      {"not base64", json{{"base_version", 1}, {"played_ms", 5}, {"description", "x"}, {"data", "!!!!"}}.dump(), 400},
      {"negative played time", json{{"base_version", 1}, {"played_ms", -5}, {"description", "x"}, {"data", eng::Base64Encode(record)}}.dump(), 400},
      {"no played time", json{{"base_version", 1}, {"description", "x"}, {"data", eng::Base64Encode(record)}}.dump(), 400},
      {"a long description", json{{"base_version", 1}, {"played_ms", 5}, {"description", std::string(300, 'x')}, {"data", eng::Base64Encode(record)}}.dump(), 400},
      {"a body over 16 KB", std::string(17 * 1024, ' ') + "{}", 413},
      {"not JSON", "{\"base_version\": 1,", 400},
      {"a JSON list", "[1, 2]", 400},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(s.Send("PUT", "/v1/saves/Orbalune", c.body, token).status, c.status) << c.what;
    // Checked inside the loop, so a failure names the case that changed the save.
    EXPECT_EQ(s.Stored(token), Record(100)) << c.what;
  }
  EXPECT_EQ(s.Send("GET", "/v1/saves/Orbalune", "", token).body["version"], 1);
  // The padding the game's own writer adds is accepted.
  std::vector<uint8_t> gamePadded = Record(7);
  // Zeros after the record bring it to 2048 bytes, well under the 8 KB limit.
  gamePadded.resize(2048, 0);
  EXPECT_EQ(s.Save(token, gamePadded, 2000).status, 200);
}

// Every byte of a record changed, one at a time, to bytes that break texts and lengths: each one is
// stored or refused, never a failure of the server.
TEST(ServerRecords, NoMutantOfARecordIsA500) {
  // Runs on SQLite alone and outside the parameterised suite, as it sends up to two requests for
  // each byte of the record.
  apptest::TempDir dir;
  RunningServer s((dir.path() / "services.db").string());
  const std::string token = s.NewAccount("mutant");
  const std::vector<uint8_t> record = Record(100);
  int64_t played = 1;
  for (size_t at = 0; at < record.size(); ++at)
    for (const uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}}) {
      std::vector<uint8_t> mutant = record;
      // The byte already has this value, so the record would not be a mutant.
      if (mutant[at] == value) continue;
      mutant[at] = value;
      // Base 0 is out of date once the first mutant is stored. Raising the played time on each try
      // lets every accepted mutant win its conflict and really be written.
      const int status = s.Save(token, mutant, ++played, 0).status;
      // A status of 0, when the server gave no answer, fails here as well.
      ASSERT_TRUE(status == 200 || status == 422) << "byte " << at << " as " << int{value} << ": " << status;
    }
}

TEST_P(ServerTest, OneAccountCannotReadOverwriteOrRankAsAnother) {
  RunningServer& s = Start();
  const std::string alice = s.NewAccount("alice"), bob = s.NewAccount("bob_2");
  ASSERT_EQ(s.Save(alice, Record(111), 9000).status, 200);

  // Bob sees his own (empty) saved game and writes only his own.
  EXPECT_FALSE(s.Send("GET", "/v1/saves/Orbalune", "", bob).body["exists"]);
  EXPECT_TRUE(s.Stored(bob).empty());
  // Version 1 is hers; his own save does not exist yet.
  ASSERT_EQ(s.Save(bob, Record(222), 1, 1).status, 200);  // alice's version number changes nothing
  EXPECT_EQ(MoneyOf(s.Stored(alice)), 111);
  EXPECT_EQ(MoneyOf(s.Stored(bob)), 222);
  // Nor her history.
  const int64_t aliceEntry = s.Send("GET", "/v1/saves/Orbalune/history", "", alice).body["history"][0]["id"];
  // Her entry gets the same 404 as an id that does not exist, so he cannot tell that it is there.
  EXPECT_EQ(s.Json("POST", "/v1/saves/Orbalune/rollback", {{"id", aliceEntry}}, bob).status, 404);
  EXPECT_EQ(MoneyOf(s.Stored(bob)), 222);

  // A score goes to the token's account whatever the body claims.
  EXPECT_EQ(s.Json("POST", "/v1/leaderboards/orbalune_lb_best_distance/scores", {{"score", 50}, {"name", "alice"}, {"account", 1}}, bob).status, 200);
  EXPECT_EQ(s.Json("POST", "/v1/leaderboards/orbalune_lb_best_distance/scores", {{"score", 10}}, alice).status, 200);
  const json board = s.Send("GET", "/v1/leaderboards/orbalune_lb_best_distance", "", alice).body;
  ASSERT_EQ(board["entries"].size(), 2u);
  // Had the name or account in the body counted, his 50 would not stand under his own name, above
  // her 10.
  EXPECT_EQ(board["entries"][0]["name"], "bob_2");
  EXPECT_EQ(board["entries"][1]["name"], "alice");
  // This part of the answer follows the token that asks, so she sees her 10 although he leads.
  EXPECT_EQ(board["me"]["score"], 10);
  EXPECT_EQ(s.Json("POST", "/v1/achievements/first", {{"percent", 100}}, bob).status, 200);
  EXPECT_TRUE(s.Send("GET", "/v1/achievements", "", alice).body["achievements"].empty());
}

TEST_P(ServerTest, LeaderboardsKeepTheBestAndRankInOrder) {
  RunningServer& s = Start();
  const std::string a = s.NewAccount("ann"), b = s.NewAccount("ben"), c = s.NewAccount("cat");
  auto submit = [&](const std::string& token, int64_t score) {
    return s.Json("POST", "/v1/leaderboards/orbalune_lb_meteors_destroyed/scores", {{"score", score}}, token);
  };
  // Alone on the board, 30 ranks first. Then 70 goes above it, and 50 lands between the two at
  // rank 2.
  EXPECT_EQ(submit(a, 30).body["rank"], 1);
  EXPECT_EQ(submit(b, 70).body["rank"], 1);
  EXPECT_EQ(submit(c, 50).body["rank"], 2);
  // The 5 is accepted but changes nothing: the answer still gives the stored 70.
  const Answer lower = submit(b, 5);  // a lower score keeps the best
  EXPECT_EQ(lower.body["best"], 70);
  // Her score rises from 30 to 50, level with cat, who had 50 earlier and stays ahead.
  EXPECT_EQ(submit(a, 50).body["rank"], 3);  // a tie ranks after who reached it first

  // The limit of two cuts the list of entries but not the rest: her own rank 3 and the count of 3
  // still cover the whole board.
  const json top = s.Send("GET", "/v1/leaderboards/orbalune_lb_meteors_destroyed?top=2", "", a).body;
  ASSERT_EQ(top["entries"].size(), 2u);
  EXPECT_EQ(top["entries"][0]["name"], "ben");
  EXPECT_EQ(top["entries"][1]["name"], "cat");
  EXPECT_EQ(top["me"]["rank"], 3);
  EXPECT_EQ(top["count"], 3);
  // Boards are apart; the own rank is none before a score.
  EXPECT_TRUE(s.Send("GET", "/v1/leaderboards/orbalune_lb_best_distance", "", a).body["me"].is_null());
  for (const char* bad : {"/v1/leaderboards/orbalune_lb_meteors_destroyed?top=0", "/v1/leaderboards/orbalune_lb_meteors_destroyed?top=101", "/v1/leaderboards/orbalune_lb_meteors_destroyed?top=x"})
    EXPECT_EQ(s.Send("GET", bad, "", a).status, 400) << bad;
  // A negative number, a fraction, a text, and a number far beyond what 64 bits can hold.
  for (const json& body : {json{{"score", -1}}, json{{"score", 1.5}}, json{{"score", "9"}}, json{{"score", 1e300}}})
    EXPECT_EQ(s.Json("POST", "/v1/leaderboards/orbalune_lb_meteors_destroyed/scores", body, a).status, 400) << body.dump();
  // The %20 is a space in the id, which is refused as malformed.
  EXPECT_EQ(s.Json("POST", "/v1/leaderboards/bad%20id/scores", {{"score", 1}}, a).status, 400);
}

// The stored percentage can only rise: 10 after 40 still answers 40, and 250 is cut to 100, which
// unlocks it.
TEST_P(ServerTest, AchievementsNeverGoBack) {
  RunningServer& s = Start();
  const std::string t = s.NewAccount("ann");
  EXPECT_EQ(s.Json("POST", "/v1/achievements/addon_b", {{"percent", 40}}, t).body["percent"], 40.0);
  EXPECT_EQ(s.Json("POST", "/v1/achievements/addon_b", {{"percent", 10}}, t).body["percent"], 40.0);
  const Answer done = s.Json("POST", "/v1/achievements/addon_b", {{"percent", 250}}, t);  // clamped
  EXPECT_EQ(done.body["percent"], 100.0);
  EXPECT_TRUE(done.body["unlocked"]);
  EXPECT_EQ(s.Json("POST", "/v1/achievements/first", {{"percent", "all"}}, t).status, 400);
  const json list = s.Send("GET", "/v1/achievements", "", t).body["achievements"];
  // The refused text percentage left no entry for the other achievement, so the list has one item.
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["id"], "addon_b");
  EXPECT_TRUE(list[0]["unlocked"]);
}

TEST_P(ServerTest, ALinkCodeSignsASecondDeviceInOnce) {
  RunningServer& s = Start();
  const std::string first = s.NewAccount("alice");
  // A code is made for a signed-in account, so a request without a token is refused.
  EXPECT_EQ(s.Send("POST", "/v1/link-codes").status, 401);
  const Answer code = s.Send("POST", "/v1/link-codes", "", first);
  ASSERT_EQ(code.status, 201);
  const std::string text = code.body["code"];
  // Eight characters and a dash between them.
  EXPECT_EQ(text.size(), 9u);
  // Typed back in lower case without the dash.
  std::string typed;
  for (char c : text)
    if (c != '-') typed += static_cast<char>(std::tolower(c));
  const Answer linked = s.Json("POST", "/v1/sessions/link", {{"code", typed}});
  ASSERT_EQ(linked.status, 200);
  EXPECT_EQ(linked.body["account"], "alice");
  EXPECT_EQ(s.Send("GET", "/v1/me", "", linked.body["token"]).body["account"], "alice");
  // Sent as it was first shown, with dash and capitals, it is still the same code, so the second
  // use fails.
  EXPECT_EQ(s.Json("POST", "/v1/sessions/link", {{"code", text}}).status, 401);  // used up
  // It has the right form but was never issued.
  EXPECT_EQ(s.Json("POST", "/v1/sessions/link", {{"code", "ABCD-EFGH"}}).status, 401);
  // Only a few codes wait at once.
  for (int i = 0; i < 3; ++i) s.Send("POST", "/v1/link-codes", "", first);
  // Rate limits are off in this configuration, so the 429 comes from the cap on waiting codes. The
  // first code was used up and does not count towards it.
  EXPECT_EQ(s.Send("POST", "/v1/link-codes", "", first).status, 429);
}

TEST_P(ServerTest, RatesAreLimitedPerAddressAndPerAccount) {
  ServerConfig config = RunningServer::Loose();
  // At 0.001 a second one request comes back after 1000 seconds, so during the test the burst is
  // the whole allowance.
  config.accountRate = 0.001;
  config.accountBurst = 5;
  RunningServer& s = Start(config);
  const std::string a = s.NewAccount("ann"), b = s.NewAccount("ben");
  int refused = 0;
  for (int i = 0; i < 8; ++i) refused += s.Send("GET", "/v1/me", "", a).status == 429;
  // Eight requests against a burst of five leave three refused. Signing up carried no token and
  // took nothing from it.
  EXPECT_EQ(refused, 3);
  const Answer limited = s.Send("GET", "/v1/me", "", a);
  EXPECT_EQ(limited.status, 429);
  EXPECT_EQ(limited.headers.find("Retry-After")->second, "1");
  EXPECT_EQ(s.Send("GET", "/v1/me", "", b).status, 200);  // another account is not held up
  // Stopped before Start replaces it; the reference to this server must not be used after that.
  s.Stop();

  // Starts again from no limits, so the account limit of the first half does not mix with this
  // one.
  config = RunningServer::Loose();
  config.signInRate = 0.001;
  config.signInBurst = 4;
  RunningServer& t = Start(config);
  t.NewAccount("cat");
  int signInsRefused = 0;
  for (int i = 0; i < 6; ++i)
    signInsRefused += t.Json("POST", "/v1/sessions", {{"name", "cat"}, {"password", "guess " + std::to_string(i)}}).status == 429;
  // Creating the account spends one of the four, which leaves three for the six guesses, so three
  // are refused.
  EXPECT_EQ(signInsRefused, 3);
}

TEST_P(ServerTest, PasswordsAndTokensAreNeitherLoggedNorStoredInTheClear) {
  RunningServer& s = Start();
  // An unusual text, so that finding it in the log or the files cannot be chance.
  const std::string password = "unmistakable-Pa55word";
  const std::string token = s.NewAccount("alice", password);
  s.Json("POST", "/v1/sessions", {{"name", "alice"}, {"password", password}});
  // The wrong password contains the right one, so a search for the right one would find either.
  s.Json("POST", "/v1/sessions", {{"name", "alice"}, {"password", password + "x"}});
  s.Send("GET", "/v1/me", "", token);
  EXPECT_EQ(s.Log().find(password), std::string::npos);
  EXPECT_EQ(s.Log().find(token), std::string::npos);
  // Shows that these requests are in the log at all; without that, the two searches above would
  // prove nothing.
  EXPECT_TRUE(s.Logged("POST", "/v1/sessions", 401)) << s.Log();

  const auto account = s.store().FindAccount("alice");
  ASSERT_TRUE(account);
  // Searching backwards from position 0 can only match at the start, so this checks the prefix.
  EXPECT_EQ(account->passwordHash.rfind("$argon2id$", 0), 0u) << account->passwordHash;
  EXPECT_EQ(account->passwordHash.find(password), std::string::npos);
  s.Stop();
  if (GetParam() == Engine::Sqlite) {
    std::string bytes;
    // Recent writes may still be in the write-ahead log and not in the main file, so both are
    // read. Stop leaves the database open, and a missing log file adds nothing.
    for (const char* suffix : {"", "-wal"}) bytes += ReadAll(db_->Address() + suffix);
    // An empty read would let the searches below pass without having looked at anything.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(password), std::string::npos);
    EXPECT_EQ(bytes.find(token), std::string::npos);
    EXPECT_EQ(std::filesystem::status(db_->Address()).permissions() & std::filesystem::perms::others_all,
              std::filesystem::perms::none);
  }
}

TEST_P(ServerTest, BrowserPagesOfThisMachineMayCallTheApi) {
  RunningServer& s = Start();
  // A browser sends this preflight by itself and without a token, so it has to be answered before
  // any sign-in check.
  const Answer local = s.Send("OPTIONS", "/v1/saves/Orbalune", "", "", {{"Origin", "http://localhost:8000"},
                                                                         {"Access-Control-Request-Method", "PUT"}});
  EXPECT_EQ(local.status, 204);
  EXPECT_EQ(local.headers.find("Access-Control-Allow-Origin")->second, "http://localhost:8000");
  // Unless this header is allowed, the browser does not let a page send its token.
  EXPECT_NE(local.headers.find("Access-Control-Allow-Headers")->second.find("Authorization"), std::string::npos);
  // The host merely begins with localhost, so comparing prefixes would let it through.
  const Answer foreign = s.Send("OPTIONS", "/v1/saves/Orbalune", "", "", {{"Origin", "http://localhost.evil.example"}});
  EXPECT_EQ(foreign.headers.count("Access-Control-Allow-Origin"), 0u);
  const Answer refused = s.Send("GET", "/v1/me", "", "nope", {{"Origin", "http://127.0.0.1:9000"}});
  EXPECT_EQ(refused.status, 401);
  // Refusals carry the header too, because without it the page could not read the 401.
  EXPECT_EQ(refused.headers.find("Access-Control-Allow-Origin")->second, "http://127.0.0.1:9000");
}

TEST_P(ServerTest, MigrationsRunOnceAndSurviveARestart) {
  {
    // The inner block ends the life of this reference before the second server starts.
    RunningServer& s = Start();
    const std::string t = s.NewAccount("alice");
    ASSERT_EQ(s.Save(t, Record(42), 1).status, 200);
    // The server migrated when it started, so this run finds nothing to do and reports the same
    // version.
    EXPECT_EQ(s.store().Migrate(), server::Store::LatestSchemaVersion());
    // Closes the database as well as the server, so what follows is read back from storage.
    server_.reset();
  }
  RunningServer& again = Start();
  const Answer in = again.Json("POST", "/v1/sessions", {{"name", "alice"}, {"password", "a good password"}});
  ASSERT_EQ(in.status, 200);
  EXPECT_EQ(again.Stored(in.body["token"]), Record(42));
}

TEST_P(ServerTest, RacingCommitsOfOneVersionLeaveOneConsistentSave) {
  RunningServer& s = Start();
  const std::string t = s.NewAccount("alice");
  ASSERT_EQ(s.Save(t, Record(1), 1).status, 200);
  // Eight devices opened version 1 and commit at once with different played times.
  std::vector<std::thread> devices;
  // Counted from eight threads at once. GoogleTest assertions are left for after the join.
  std::atomic<int> kept{0}, failed{0};
  for (int i = 0; i < 8; ++i)
    devices.emplace_back([&, i] {
      // Base 1 is passed outright, so no thread fetches a newer version first and the commits
      // truly compete.
      const Answer a = s.Save(t, Record(1000 + i), 100 + i, 1);
      if (a.status != 200) ++failed;
      else if (a.body["kept"] == "this") ++kept;
    });
  for (std::thread& d : devices) d.join();
  EXPECT_EQ(failed, 0);
  // The number depends on the order: if 107 comes first, one is kept; if they come in rising
  // order, all eight are.
  EXPECT_GE(kept, 1);
  // The longest played time stays, whatever the order they came in.
  EXPECT_EQ(MoneyOf(s.Stored(t)), 1007);
  // Money 1007 and played time 107 both belong to the device with i = 7, so the save is not a mix
  // of two commits.
  EXPECT_EQ(s.Send("GET", "/v1/saves/Orbalune", "", t).body["played_ms"], 107);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, ServerTest, testing::Values(Engine::Sqlite), EngineName);
INSTANTIATE_TEST_SUITE_P(Postgres, ServerTest, testing::Values(Engine::Postgres), EngineName);

TEST(ServerAddress, PlainHttpOnlyOnTheLoopbackAddress) {
  apptest::TempDir dir;
  auto db = server::OpenDatabase((dir.path() / "s.db").string());
  server::Store store(*db);
  store.Migrate();
  std::ostringstream log;
  // The two wildcard addresses and one of a local network, with no certificate configured. Port 0
  // rules out a busy port as the reason for the exception.
  for (const char* host : {"0.0.0.0", "192.168.1.2", "::"}) {
    server::ServerConfig config;
    config.host = host;
    config.port = 0;
    server::ServicesServer s(config, store, log);
    EXPECT_THROW(s.Bind(), std::runtime_error) << host;
  }
  EXPECT_TRUE(server::ServicesServer::IsLoopbackHost("127.0.0.1"));
  EXPECT_TRUE(server::ServicesServer::IsLoopbackHost("::1"));
  // It begins like a loopback address but is a host name, which could resolve to anywhere.
  EXPECT_FALSE(server::ServicesServer::IsLoopbackHost("127.evil.example"));
}

}  // namespace
}  // namespace servertest

namespace servertest {
namespace {

// With a certificate the server speaks only TLS (here a self-signed one made by the openssl tool).
TEST(ServerAddress, ACertificateMakesItServeTls) {
  apptest::TempDir dir;
  const std::string cert = (dir.path() / "cert.pem").string(), key = (dir.path() / "key.pem").string();
  // The key is left without a passphrase, so the server can load it unattended. The subject is the
  // address the client connects to, which its check of the certificate needs.
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" + key +
                           "' -out '" + cert + "' >/dev/null 2>&1";
  // A machine without the tool skips the test and does not fail it.
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl tool to make a certificate";
  auto db = server::OpenDatabase((dir.path() / "s.db").string());
  server::Store store(*db);
  store.Migrate();
  std::ostringstream log;
  server::ServerConfig config = RunningServer::Loose();
  config.tlsCert = cert;
  config.tlsKey = key;
  server::ServicesServer s(config, store, log);
  const int port = s.Bind();
  // Run blocks until Stop, so it has a thread of its own while the test acts as the client.
  std::thread serving([&] { s.Run(); });
  // Connections that never begin their handshake take nobody's place.
  std::vector<std::unique_ptr<RawClient>> silent;
  // The configuration has 8 threads. If each of these 50 connections held one, the request below
  // would get no answer.
  for (int i = 0; i < 50; ++i) silent.push_back(std::make_unique<RawClient>(port));

  httplib::SSLClient tls("127.0.0.1", port);
  // A self-signed certificate is its own issuer, so trusting this file is enough for verification
  // to succeed.
  tls.set_ca_cert_path(cert.c_str());
  tls.enable_server_certificate_verification(true);
  const httplib::Result answer = tls.Get("/v1/health");
  ASSERT_TRUE(answer) << httplib::to_string(answer.error());
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(SendTo(port, "GET", "/v1/health").status, 0) << "plain HTTP gets no answer";
  s.Stop();
  // The thread uses the server, the store and the log, which are locals here, so it must end
  // before they go.
  serving.join();
}

}  // namespace
}  // namespace servertest
