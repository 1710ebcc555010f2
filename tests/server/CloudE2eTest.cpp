// End to end on one machine, with the real binaries: two games signed in to one account carry a run
// from one to the other through the server; two accounts meet on the leaderboard; a server killed
// during commits loses no acknowledged save; a game whose server vanishes plays on and saves again
// once it is back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>

#include "ServerProcess.hpp"
#include "e2e/PlayerDir.hpp"
#include "platform/ServicesAccount.hpp"
#include "scene/SceneData.hpp"

namespace servertest {
namespace {

// The games run as child processes, each with its own PlayerDir, and share nothing but the server.
// A test signs a player in with the game's account command, lets scripted runs press the cloud
// buttons, and then compares the run's summary with what the server answers to direct requests
// made with that player's token. Where the server is killed, it comes back on the same database
// file, so whatever it answers then was on disk. The password ends in a newline because it is
// typed into the game's standard input.
constexpr const char* kPassword = "pass word one\n";

// Creates the account or signs in to it, depending on the action, and leaves the token in the
// player's data directory. ASSERT needs a void function and ends only this helper when it fails;
// the calling test runs on.
void SignIn(const char* action, const char* name, const std::string& url, const e2e::PlayerDir& player) {
  const e2e::Outcome r =
      RunGameWithInput({"account", action, name, "--server", url, "--data-dir", player.data()}, kPassword);
  ASSERT_EQ(r.exitCode, 0) << r.err;
}

// Reads the token the game itself stored, so that direct requests act as that player. It is empty
// when nobody is signed in.
std::string TokenOf(const e2e::PlayerDir& player) {
  const auto account = eng::LoadServicesAccount(player.data());
  return account ? account->token : std::string();
}

// The record the server keeps for the account signed in on `player`.
SaveEntry Stored(int port, const e2e::PlayerDir& player) {
  const Answer a = SendTo(port, "GET", "/v1/saves/Orbalune/data", "", TokenOf(player));
  // A missing or unreadable save ends as a default SaveEntry, so a caller cannot tell it from a
  // stored record with default values.
  const auto bytes = eng::Base64Decode(a.body.value("data", ""));
  const SaveEntryDecoded decoded = DecodeSaveEntry(bytes.value_or(std::vector<uint8_t>{}));
  const auto* entry = std::get_if<SaveEntry>(&decoded);
  return entry ? *entry : SaveEntry{};
}

// The file lies in the player's own directory. Each line of the text is a time in seconds, then
// the action and its target.
std::string Script(const e2e::PlayerDir& player, const std::string& name, const std::string& text) {
  const std::string path = (player.root() / name).string();
  e2e::WriteFile(path, text);
  return path;
}

TEST(CloudE2e, TwoGamesOfOneAccountCarryTheRunFromOneToTheOther) {
  apptest::TempDir dir;
  ServerProcess server((dir.path() / "services.db").string(), dir.path());
  const std::string url = server.url();
  e2e::PlayerDir desktop, laptop;

  SignIn("create", "alice", url, desktop);
  // The sign-in is kept owner-only, without the password.
  const auto file = eng::ServicesAccountFile(desktop.data());
  // The mask keeps only the bits of group and others, so the owner's own rights are not judged
  // here.
  EXPECT_EQ(std::filesystem::status(file).permissions() & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
  // The search leaves out the newline of kPassword, since a stored copy might have lost it.
  EXPECT_EQ(e2e::ReadFile(file).find("pass word"), std::string::npos);

  // The desktop earns, saves to the server at 30 s, then spends on a basic level.
  desktop.SetPrefs({{"NewPlayer", "int", "1"}, {"SMoney", "text", "100"}});
  const e2e::Json first = desktop.Play("earn_save_spend.txt", 35, 1, {"--services", url});
  // The level is bought after the save, so the desktop ends at level 1 while the server holds
  // level 0. That difference is the mark that later shows whether a load really replaced the
  // desktop's run.
  EXPECT_EQ(first["BasicLevel"].Whole(), 1);
  const SaveEntry saved = Stored(server.port(), desktop);
  EXPECT_GT(saved.Money, 100);
  EXPECT_EQ(saved.BasicLevel, 0);

  // The laptop signs in to the same account, loads, plays on and saves.
  SignIn("signin", "alice", url, laptop);
  laptop.SetPrefs({{"NewPlayer", "int", "1"}});
  const e2e::Json second = laptop.Play(Script(laptop, "continue.txt",
                                              "0 press GMMove.MainStart\n"
                                              "2 press CloudSaving.BeforeLoad\n"
                                              "2.5 press CloudSaving.LoadFromCloud\n"
                                              "40 press CloudSaving.SaveToCloud\n"),
                                       45, 2, {"--services", url});
  EXPECT_EQ(second["BasicLevel"].Whole(), 0);
  EXPECT_GE(second["Money"].Number(), saved.Money);
  EXPECT_GE(second["KillStones"].Whole(), saved.KillStones);
  // The panel would still be up if the load or the save had never finished.
  EXPECT_FALSE(second["panels"].Contains("Loading"));
  const SaveEntry continued = Stored(server.port(), laptop);
  // The laptop plays for 37.5 s between loading and saving, so its count must have grown. An equal
  // count would mean that the server still holds the desktop's save.
  EXPECT_GT(continued.KillStones, saved.KillStones) << "the laptop's save reached the server";

  // And back on the desktop, the laptop's run is there.
  const e2e::Json third = desktop.Play(Script(desktop, "load.txt",
                                              "0 press GMMove.MainStart\n"
                                              "1 press CloudSaving.BeforeLoad\n"
                                              "1.5 press CloudSaving.LoadFromCloud\n"),
                                       3, 3, {"--services", url});
  // The desktop stood at level 1 on its own disk; level 0 can only have come from the loaded save.
  EXPECT_EQ(third["BasicLevel"].Whole(), 0);
  EXPECT_GE(third["KillStones"].Whole(), continued.KillStones);
  EXPECT_EQ(server.Log().find("pass word"), std::string::npos);
}

TEST(CloudE2e, TheLeaderboardListsBothPlayersInOrder) {
  apptest::TempDir dir;
  ServerProcess server((dir.path() / "services.db").string(), dir.path());
  e2e::PlayerDir alice, bob;
  SignIn("create", "alice", server.url(), alice);
  SignIn("create", "bob", server.url(), bob);
  // 69.99 must arrive as 69 and 120.5 as 120: the fraction is cut off, and rounding would show as
  // 70. Alice also submits first, so Bob's place at the top comes from his score and not from the
  // order of arrival.
  alice.SetPrefs({{"NewPlayer", "int", "1"}, {"BestLightYear", "float", "69.99"}});
  bob.SetPrefs({{"NewPlayer", "int", "1"}, {"BestLightYear", "float", "120.5"}});
  alice.Play("leaderboard_and_sharing.txt", 5, 1, {"--services", server.url()});
  bob.Play("leaderboard_and_sharing.txt", 5, 1, {"--services", server.url()});

  // The board's id is taken from the game's scene data, so the test needs no copy of it.
  const std::string board = scene::LoadSceneData(ORBALUNE_REPO_DIR "/data/scene.toml").services.leaderboard_best_distance;
  const Answer top = SendTo(server.port(), "GET", "/v1/leaderboards/" + board, "", TokenOf(alice));
  ASSERT_EQ(top.status, 200);
  ASSERT_EQ(top.body["entries"].size(), 2u) << top.body.dump();
  EXPECT_EQ(top.body["entries"][0]["name"], "bob");
  EXPECT_EQ(top.body["entries"][0]["score"], 120);
  EXPECT_EQ(top.body["entries"][1]["name"], "alice");
  EXPECT_EQ(top.body["entries"][1]["score"], 69);
  EXPECT_EQ(top.body["me"]["rank"], 2);
}

TEST(CloudE2e, AServerKilledDuringCommitsLosesNoAcknowledgedSave) {
  apptest::TempDir dir;
  const std::string db = (dir.path() / "services.db").string();
  ServerProcess server(db, dir.path());
  const Answer created = SendTo(server.port(), "POST", "/v1/accounts", json{{"name", "alice"}, {"password", "long enough"}}.dump());
  ASSERT_EQ(created.status, 201);
  const std::string token = created.body["token"];

  // The number of the last save known to be on the server, carried from round to round so that the
  // numbers keep rising.
  int64_t acknowledged = 0;
  for (int round = 0; round < 3; ++round) {
    std::atomic<int64_t> lastAcknowledged{acknowledged}, lastSent{acknowledged};
    std::atomic<bool> stop{false};
    // The committer uses this copy and never touches the server object, which the main thread
    // stops meanwhile. It is taken anew each round because the restart below may change the port.
    const int port = server.port();
    std::thread committer([&] {
      for (int64_t i = lastSent + 1; !stop; ++i) {
        // Noted before the first request, while lastAcknowledged follows only after the 200. The
        // two therefore bracket what may be on disk: if the kill falls between the commit and the
        // answer of save 58, they read 58 and 57, and either amount is right.
        lastSent = i;
        // A save names the version it builds on, so the current one is fetched each time; after a
        // restart the in-flight save may or may not have raised it.
        const Answer open = SendTo(port, "GET", "/v1/saves/Orbalune", "", token);
        if (open.status != 200) break;
        // The number of the save is also its money, so the amount read back tells which save
        // survived.
        const Answer put = SendTo(port, "PUT", "/v1/saves/Orbalune",
                                  json{{"base_version", open.body["version"]}, {"played_ms", i}, {"description", "d"},
                                       {"data", eng::Base64Encode(Record(static_cast<double>(i)))}}
                                      .dump(),
                                  token);
        if (put.status != 200) break;
        lastAcknowledged = i;
      }
    });
    // The kill comes after 400, 550 and 700 ms, to hit the commits at different moments.
    std::this_thread::sleep_for(std::chrono::milliseconds(400 + 150 * round));
    server.Stop(SIGKILL);
    stop = true;
    // Joined before the ASSERT below: leaving the test with the thread still joinable would end
    // the whole test program.
    committer.join();
    ASSERT_GT(lastAcknowledged, acknowledged) << "some commits went through before the kill";

    server.Start(0);
    const Answer read = SendTo(server.port(), "GET", "/v1/saves/Orbalune/data", "", token);
    ASSERT_EQ(read.status, 200);
    const double money = MoneyOf(eng::Base64Decode(read.body["data"].get<std::string>()).value());
    // The last acknowledged save, or the one in flight when the server died.
    EXPECT_GE(money, static_cast<double>(lastAcknowledged)) << "round " << round;
    EXPECT_LE(money, static_cast<double>(lastSent)) << "round " << round;
    // Continues from what the server holds, not from the last acknowledged number. If save 58
    // landed without its answer, the next round starts at 59.
    acknowledged = static_cast<int64_t>(money);
  }
}

TEST(CloudE2e, AGameWhoseServerVanishesPlaysOnAndSavesWhenItIsBack) {
  apptest::TempDir dir;
  const std::string db = (dir.path() / "services.db").string();
  ServerProcess server(db, dir.path());
  // The running game keeps the address it was started with, so the server has to return on this
  // same port.
  const int port = server.port();
  e2e::PlayerDir player;
  SignIn("create", "alice", server.url(), player);
  player.SetPrefs({{"NewPlayer", "int", "1"}});
  // These times count from the game's start and are matched by the sleeps below, which is why the
  // game runs at real speed.
  const std::string script = Script(player, "saves.txt",
                                    "0 press GMMove.MainStart\n"
                                    "1 press CloudSaving.SaveToCloud\n"
                                    "6 press CloudSaving.SaveToCloud\n"
                                    "11 press CloudSaving.SaveToCloud\n");
  const std::string summary = (player.root() / "summary.json").string();
  // The game is forked so that the test can stop and start the server while it plays. If exec
  // fails, the child leaves with 127 at once instead of running on as a second copy of the tests.
  const pid_t game = ::fork();
  if (game == 0) {
    const std::string services = server.url();
    ::execl(ORBALUNE_BINARY, ORBALUNE_BINARY, "--headless", "--speed", "real", "--seconds", "13", "--script",
            script.c_str(), "--data-dir", player.data().c_str(), "--services", services.c_str(), "--summary",
            summary.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));
  server.Stop(SIGKILL);  // gone before the save at 6 s
  std::this_thread::sleep_for(std::chrono::milliseconds(5000));
  server.Start(port);  // back before the save at 11 s
  int status = 0;
  ::waitpid(game, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // Read only after waitpid, when the game has ended and its summary is complete.
  const e2e::Json end = e2e::Json::Parse(e2e::ReadFile(summary));
  // The failed save at 6 s must neither leave the loading panel up nor stop the run.
  EXPECT_FALSE(end["panels"].Contains("Loading"));
  EXPECT_TRUE(end["GameStart"].Bool());
  const Answer open = SendTo(server.port(), "GET", "/v1/saves/Orbalune", "", TokenOf(player));
  // A version of 3 would mean that the save made while the server was away had reached it after
  // all.
  EXPECT_EQ(open.body["version"], 2) << "the saves at 1 s and at 11 s";
}

TEST(CloudE2e, TheAccountToolChangesThePasswordAndDeletesTheAccount) {
  apptest::TempDir dir;
  ServerProcess server((dir.path() / "services.db").string(), dir.path());
  e2e::PlayerDir desktop, laptop;
  SignIn("create", "alice", server.url(), desktop);
  SignIn("signin", "alice", server.url(), laptop);
  // No name is passed: the tool finds the account in the data directory. For "passwd" the input is
  // the current password and then the new one, a line each.
  const auto account = [&](const char* action, const e2e::PlayerDir& player, const std::string& input) {
    return RunGameWithInput({"account", action, "--server", server.url(), "--data-dir", player.data()}, input);
  };
  // A wrong current password and a too easy new one both end with 1 and change nothing, so the
  // third attempt can still give the first password.
  EXPECT_EQ(account("passwd", desktop, "wrong one\nbattery staple\n").exitCode, 1);
  EXPECT_EQ(account("passwd", desktop, "pass word one\n12345678\n").exitCode, 1);
  const e2e::Outcome changed = account("passwd", desktop, "pass word one\nbattery staple\n");
  ASSERT_EQ(changed.exitCode, 0) << changed.err;
  // The other device signs in again, with the new password.
  EXPECT_EQ(SendTo(server.port(), "GET", "/v1/me", "", TokenOf(laptop)).status, 401);
  // The device that made the change stays signed in.
  EXPECT_EQ(SendTo(server.port(), "GET", "/v1/me", "", TokenOf(desktop)).status, 200);

  const e2e::Outcome deleted = account("delete", desktop, "battery staple\n");
  ASSERT_EQ(deleted.exitCode, 0) << deleted.err;
  // The local sign-in is gone too; the direct request below then shows that the server itself no
  // longer knows the account.
  EXPECT_FALSE(eng::LoadServicesAccount(desktop.data()));
  const Answer signIn =
      SendTo(server.port(), "POST", "/v1/sessions", json{{"name", "alice"}, {"password", "battery staple"}}.dump());
  EXPECT_EQ(signIn.status, 401);
}

}  // namespace
}  // namespace servertest
