/*
 * Checks game services that keep scores, achievements and a saved game as files in a data
 * directory and answer through callbacks. A request is only queued, and its callback runs from
 * Pump in a later frame. The helpers Open, Commit and Read therefore send one request, call Settle
 * to get it answered and return the answer as a plain value. Tests of persistence start another
 * service on the same directory, and failures come from a mode string or from files damaged or
 * blocked on disk. A service must be initialised, activated and signed in, in that order, before
 * it accepts saved-game requests.
 */
#include "platform/LocalGameServices.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "platform/DurableFile.hpp"
#include "services/ServicesTestSupport.hpp"

namespace {

using eng::RequestStatus;
using services_test::Mode;
using services_test::Settle;
using services_test::SignedIn;
using services_test::TempDataDir;

struct Opened {
  // Stays empty when the callback never ran, which differs from every real status.
  std::optional<RequestStatus> status;
  eng::SavedGame game;
};

Opened Open(eng::LocalGameServices& services, const std::string& name = "Orbalune") {
  Opened opened;
  services.OpenWithAutomaticConflictResolution(name, eng::DataSource::ReadCacheOrNetwork,
                                               eng::ConflictStrategy::UseLongestPlaytime,
                                               [&](RequestStatus s, eng::SavedGame g) {
                                                 opened.status = s;
                                                 opened.game = g;
                                               });
  // The callback writes to the local variable opened, so it has to run before this function
  // returns.
  Settle(services);
  return opened;
}

RequestStatus Commit(eng::LocalGameServices& services, const eng::SavedGame& game, std::vector<uint8_t> data,
                     std::string description = "Saved game at 2026-01-02 03:04:05") {
  std::optional<RequestStatus> status;
  // 3,723,000 ms is 1 h 2 min 3 s. The test of a restart expects this same play time back.
  services.CommitUpdate(game,
                        services.BuildUpdate(std::chrono::milliseconds(3723000), std::move(description)),
                        std::move(data), [&](RequestStatus s, eng::SavedGame) { status = s; });
  Settle(services);
  EXPECT_TRUE(status.has_value());
  // An answer that never came has already failed the check above. The fallback just gives the
  // caller a value to go on with.
  return status.value_or(RequestStatus::InternalError);
}

std::pair<RequestStatus, std::vector<uint8_t>> Read(eng::LocalGameServices& services,
                                                    const eng::SavedGame& game) {
  // Starts as a failure with no data, so a read that is never answered cannot pass for a
  // successful empty one.
  std::pair<RequestStatus, std::vector<uint8_t>> result{RequestStatus::InternalError, {}};
  services.ReadBinaryData(game, [&](RequestStatus s, std::vector<uint8_t> d) { result = {s, std::move(d)}; });
  Settle(services);
  return result;
}

TEST(LocalGameServices, CompletesOnlyFromPumpInALaterFrameAfterTheLatency) {
  TempDataDir dir;
  auto services = SignedIn(dir.path());
  services->SetLatency(0.3);
  bool done = false;
  services->ReportScore(5, "board.kills", [&](bool) { done = true; });
  EXPECT_FALSE(done);
  services->Pump(1.0);  // the latency has passed, but this is the frame of the request
  EXPECT_FALSE(done);
  // Adds no time at all: the latency was already over, and what was still needed was a new frame.
  services->Pump(0.0);
  EXPECT_TRUE(done);

  done = false;
  services->ReportScore(6, "board.kills", [&](bool) { done = true; });
  for (int frame = 0; frame < 17; ++frame) services->Pump(1.0 / 60);  // 0.283 s
  EXPECT_FALSE(done);
  // Brings the sum to 19/60, about 0.317 s. At 18/60 it would be right at the 0.3 s limit, where
  // rounding could decide the result.
  services->Pump(1.0 / 30);
  EXPECT_TRUE(done);
}

TEST(LocalGameServices, AnswersInRequestOrderAndDefersRequestsMadeByACompletion) {
  TempDataDir dir;
  auto services = SignedIn(dir.path());
  std::vector<int> order;
  services->ReportScore(1, "board.kills", [&](bool) {
    order.push_back(1);
    // Made while Pump is running callbacks, so it must join the queue for a later frame and not be
    // answered in the same call.
    services->ReportScore(3, "board.kills", [&](bool) { order.push_back(3); });
  });
  services->ReportScore(2, "board.kills", [&](bool) { order.push_back(2); });
  // This first Pump still belongs to the frame of the requests, and the second one answers 1 and
  // 2. Request 3 is born inside that second Pump and so has to wait for another.
  services->Pump(0);
  services->Pump(0);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  Settle(*services);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(LocalGameServices, SignInNeedsInitialiseAndActivateAndFailsWhenSignedOut) {
  TempDataDir dir;
  eng::LocalGameServices services(services_test::Options(dir.path()));
  std::optional<bool> result;
  services.Authenticate([&](bool ok) { result = ok; });
  Settle(services);
  // An empty optional does not equal false, so this also proves that the callback ran: a sign-in
  // that comes too early is answered, not dropped.
  EXPECT_EQ(result, false);

  services.Initialize({.savedGamesEnabled = true});
  services.Activate();
  services.Authenticate([&](bool ok) { result = ok; });
  EXPECT_FALSE(services.IsAuthenticated());  // not before the completion
  Settle(services);
  EXPECT_EQ(result, true);
  EXPECT_TRUE(services.IsAuthenticated());
  EXPECT_EQ(services.PlayerName(), "테스터");
  services.SignOut();
  EXPECT_FALSE(services.IsAuthenticated());
  EXPECT_EQ(services.PlayerName(), std::nullopt);

  auto signedOut = SignedIn(dir.path(), Mode("signed-out"));
  EXPECT_FALSE(signedOut->IsAuthenticated());
}

TEST(LocalGameServices, KeepsTheSavedGameAndItsMetadataInTheDataDirectory) {
  TempDataDir dir;
  {
    // This service ends with the block, so the one started further down can know the saved game
    // only from the disk.
    auto services = SignedIn(dir.path());
    const Opened first = Open(*services);
    ASSERT_EQ(first.status, RequestStatus::Success);
    EXPECT_TRUE(first.game.isOpen);
    // A saved game that was never written opens with success and reads as no bytes, so a first
    // start is not an error.
    EXPECT_EQ(Read(*services, first.game), std::make_pair(RequestStatus::Success, std::vector<uint8_t>{}));
    // The zero byte and 0xFF show that the data is stored as raw bytes, neither cut at a zero nor
    // treated as text.
    EXPECT_EQ(Commit(*services, first.game, {1, 0, 2, 0xFF}), RequestStatus::Success);
  }
  const auto file = dir.path() / "Orbalune.savedgame";
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file-type bits of st_mode and leaves the permissions: reading and writing
  // for the owner, nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // No file with the temporary name may stay behind after a commit that succeeded.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Orbalune.savedgame.tmp"));

  auto restarted = SignedIn(dir.path());
  const Opened again = Open(*restarted);
  EXPECT_EQ(again.game.description, "Saved game at 2026-01-02 03:04:05");
  EXPECT_EQ(again.game.totalPlaytime, std::chrono::milliseconds(3723000));
  EXPECT_EQ(Read(*restarted, again.game),
            std::make_pair(RequestStatus::Success, std::vector<uint8_t>{1, 0, 2, 0xFF}));
}

TEST(LocalGameServices, RefusesSavedGamesWhenNotSignedInNotEnabledOrBadlyNamed) {
  TempDataDir dir;
  auto signedOut = SignedIn(dir.path(), Mode("signed-out"));
  EXPECT_EQ(Open(*signedOut).status, RequestStatus::AuthenticationError);

  eng::LocalGameServices notEnabled(services_test::Options(dir.path()));
  // Signs in without asking for saved games. The refusal is then InternalError, while a player who
  // is not signed in gets AuthenticationError.
  notEnabled.Initialize({});
  notEnabled.Activate();
  notEnabled.Authenticate([](bool) {});
  Settle(notEnabled);
  EXPECT_EQ(Open(notEnabled).status, RequestStatus::InternalError);

  auto services = SignedIn(dir.path());
  // The name becomes part of a file name in the data directory, so one that leads to another
  // directory is bad input.
  EXPECT_EQ(Open(*services, "../escape").status, RequestStatus::BadInputError);
  const Opened opened = Open(*services);
  ASSERT_EQ(Commit(*services, opened.game, {1}), RequestStatus::Success);
  EXPECT_EQ(Commit(*services, opened.game, {2}), RequestStatus::Success) << "a fresh handle of the same open";
  eng::SavedGame closed = opened.game;
  // Changing the flag in a copy of the handle is enough to have both the commit and the read
  // refused.
  closed.isOpen = false;
  EXPECT_EQ(Commit(*services, closed, {3}), RequestStatus::BadInputError);
  EXPECT_EQ(Read(*services, closed).first, RequestStatus::BadInputError);
}

TEST(LocalGameServices, FailsTheChosenOperationWithTheChosenStatus) {
  const std::pair<const char*, RequestStatus> statuses[] = {{"timeout", RequestStatus::TimeoutError},
                                                            {"internal", RequestStatus::InternalError},
                                                            {"auth", RequestStatus::AuthenticationError},
                                                            {"bad-input", RequestStatus::BadInputError}};
  for (const auto& [name, status] : statuses) {
    // A new directory for each status, so no file from an earlier round can upset the check that
    // nothing was written.
    TempDataDir dir;
    const std::string suffix = std::string("=") + name;
    EXPECT_EQ(Open(*SignedIn(dir.path(), Mode("fail-open" + suffix))).status, status) << name;

    auto failCommit = SignedIn(dir.path(), Mode("fail-commit" + suffix));
    // The mode fails one kind of operation: Open still succeeds here and hands over a usable game,
    // and the commit alone gets the chosen status.
    EXPECT_EQ(Commit(*failCommit, Open(*failCommit).game, {9}), status);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Orbalune.savedgame"));

    auto failRead = SignedIn(dir.path(), Mode("fail-read" + suffix));
    EXPECT_EQ(Read(*failRead, Open(*failRead).game).first, status);
  }
}

TEST(LocalGameServices, AWriteTheDiskRefusesCompletesAsAnInternalError) {
  TempDataDir dir;
  auto services = SignedIn(dir.path() / "blocked" / "data");
  std::filesystem::create_directories(dir.path());
  // By the time of the commit "blocked" is a regular file, so the directory "blocked/data" cannot
  // be made beneath it and the write must fail.
  std::ofstream(dir.path() / "blocked") << "a file where the directory should be";
  EXPECT_EQ(Commit(*services, Open(*services).game, {1}), RequestStatus::InternalError);
}

// Records that cannot be stored are said once while the disk refuses, and once when they are again.
TEST(LocalGameServices, RecordsTheDiskRefusesAreSaidOnceAndAgainWhenStored) {
  TempDataDir dir;
  std::filesystem::create_directories(dir.path());
  std::ofstream(dir.path() / "blocked") << "a file where the directory should be";
  auto services = SignedIn(dir.path() / "blocked");
  // Capturing starts after the sign-in, so the count of lines below covers the reports alone.
  testing::internal::CaptureStderr();
  std::vector<bool> results;
  for (int64_t score : {10, 20, 30}) {
    services->ReportScore(score, "board.kills", [&](bool ok) { results.push_back(ok); });
    // Settling inside the loop makes each score a separate attempt to store, so three refusals in
    // a row share one message.
    Settle(*services);
  }
  // With the file out of the way the directory can be made, and the next report is stored.
  std::filesystem::remove(dir.path() / "blocked");
  services->ReportScore(40, "board.kills", [&](bool ok) { results.push_back(ok); });
  Settle(*services);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(results, (std::vector<bool>{false, false, false, true}));
  // Two line ends mean two messages for four reports: one at the first refusal and one when
  // storing works again.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
  EXPECT_NE(said.find("records not stored"), std::string::npos) << said;
  EXPECT_NE(said.find("stored again"), std::string::npos) << said;
}

TEST(LocalGameServices, ADamagedSavedGameIsKeptAsideAndItsBackupUsed) {
  TempDataDir dir;
  auto services = SignedIn(dir.path());
  ASSERT_EQ(Commit(*services, Open(*services).game, {1, 1}), RequestStatus::Success);
  // The second commit leaves the first one's bytes, {1, 1}, as the backup that is read below.
  ASSERT_EQ(Commit(*services, Open(*services).game, {2, 2}), RequestStatus::Success);
  const auto file = dir.path() / "Orbalune.savedgame";
  // Announces 100 bytes of data but holds just the five of "short", as a write that was cut off
  // would leave it.
  std::ofstream(file, std::ios::trunc) << "orbalune saved game 1\nplayed-ms 5\ndata 100\nshort";
  EXPECT_EQ(Read(*services, Open(*services).game).second, (std::vector<uint8_t>{1, 1}));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Orbalune.savedgame.damaged-1"));
  const auto restored = eng::ReadWholeFile(file);
  // Recovery also puts the backup's content in the place of the damaged file, byte for byte, so
  // the next start finds a good file.
  EXPECT_EQ(restored.bytes, eng::ReadWholeFile(dir.path() / "Orbalune.savedgame.bak").bytes);
}

// Both files carry a checksum: one changed byte anywhere (the saved money, a score) makes the file
// damaged, kept aside and reported, and the backup comes back. Files of the older unsealed version
// still read.
TEST(LocalGameServices, AFlippedByteFailsTheChecksumAndTheBackupComesBack) {
  TempDataDir dir;
  {
    auto services = SignedIn(dir.path());
    ASSERT_EQ(Commit(*services, Open(*services).game, {1, 1}), RequestStatus::Success);
    ASSERT_EQ(Commit(*services, Open(*services).game, {7, 7}), RequestStatus::Success);
    services->ReportScore(10, "board.kills", [](bool) {});
    // Settling between the two scores stores them separately, so the backup of the records holds
    // 10 and the current file 20.
    Settle(*services);
    services->ReportScore(20, "board.kills", [](bool) {});
    Settle(*services);
  }
  const auto game = dir.path() / "Orbalune.savedgame";
  const auto records = dir.path() / "game-services.txt";
  // Each file is paired with text to look for in it: the two data bytes of the last commit, and
  // the digits of the last score.
  for (const auto& [file, from] : {std::pair{game, std::string("\x07\x07")}, std::pair{records, std::string("20")}}) {
    std::string bytes = eng::ReadWholeFile(file).bytes;
    const size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    // Flipping the lowest bit turns byte 7 into 6 and the digit 2 into 3, so 20 would read as 30.
    // Both are still well formed, so it takes the checksum to notice.
    bytes[at] ^= 0x01;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }
  testing::internal::CaptureStderr();
  auto services = SignedIn(dir.path());
  EXPECT_EQ(Read(*services, Open(*services).game).second, (std::vector<uint8_t>{1, 1}));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(services->Records().bestScores.at("board.kills"), 10);
  EXPECT_NE(said.find("the checksum does not match"), std::string::npos) << said;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Orbalune.savedgame.damaged-1"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "game-services.txt.damaged-1"));

  // Neither of these files has a checksum. The number after "data" is the count of bytes that
  // follow, here 2 for "ok".
  std::ofstream(game, std::ios::binary | std::ios::trunc) << "orbalune saved game 1\nplayed-ms 5\ndescription 0\n\ndata 2\nok";
  std::ofstream(records, std::ios::trunc) << "orbalune game-services records 1\nscore board.kills 33\n";
  auto older = SignedIn(dir.path());
  EXPECT_EQ(Read(*older, Open(*older).game).second, (std::vector<uint8_t>{'o', 'k'}));
  EXPECT_EQ(older->Records().bestScores.at("board.kills"), 33);
}

TEST(LocalGameServices, KeepsTheBestScoresAndTheAchievementsAcrossRestarts) {
  TempDataDir dir;
  {
    auto services = SignedIn(dir.path());
    // The best score is in the middle, so keeping the first or the last one would fail the test.
    for (int64_t score : {40, 69, 12}) services->ReportScore(score, "board.distance", [](bool) {});
    services->ReportProgress("ach.a", 100.0, [](bool) {});
    // A later report of less progress must not lower the 100 percent already reached.
    services->ReportProgress("ach.a", 20.0, [](bool) {});
    Settle(*services);
  }
  auto restarted = SignedIn(dir.path());
  EXPECT_EQ(restarted->Records().bestScores.at("board.distance"), 69);
  EXPECT_EQ(restarted->Records().achievementPercent.at("ach.a"), 100.0);

  std::optional<bool> signedOutResult;
  auto signedOut = SignedIn(dir.path(), Mode("signed-out"));
  signedOut->ReportScore(1000, "board.distance", [&](bool ok) { signedOutResult = ok; });
  Settle(*signedOut);
  // A report without a sign-in is still answered, with false.
  EXPECT_EQ(signedOutResult, false);
}

TEST(LocalGameServices, ShowsTheScreensAfterTheReportsSentBeforeThem) {
  TempDataDir dir;
  auto services = SignedIn(dir.path());
  services->ReportScore(1234, "board.kills", [](bool) {});
  services->ReportProgress("ach.basic", 100.0, [](bool) {});
  services->ShowLeaderboards();
  // Showing a screen is queued like the reports, so nothing is open yet. Once it is answered, the
  // scores sent before it are already counted.
  EXPECT_EQ(services->Overlay(), nullptr);
  Settle(*services);
  ASSERT_NE(services->Overlay(), nullptr);
  EXPECT_EQ(services->Overlay()->title, "리더보드");
  using Rows = std::vector<std::pair<std::string, std::string>>;
  // The rows are the player's name, the best distance in light-years and the meteors destroyed. A
  // board without a score shows "-", and numbers get a comma between thousands.
  EXPECT_EQ(services->Overlay()->rows,
            (Rows{{"플레이어", "테스터"}, {"최고 거리 (광년)", "-"}, {"파괴한 운석", "1,234"}}));
  // The same screen as tables: the player's own row, ranked once there is a score.
  using Board = eng::LeaderboardBoard;
  // Rank 0 stands for no score yet. The board with 1,234 gives its only player rank 1.
  EXPECT_EQ(services->Overlay()->boards,
            (std::vector<Board>{{"최고 거리 (광년)", {{0, "테스터", "-", true}}},
                                {"파괴한 운석", {{1, "테스터", "1,234", true}}}}));

  services->ShowAchievements();
  Settle(*services);
  EXPECT_EQ(services->Overlay()->title, "업적");
  // The first row, the first basic upgrade, reads as achieved after the report of 100 percent, and
  // the second, buying add-on A, as not achieved.
  EXPECT_EQ(services->Overlay()->rows, (Rows{{"첫 기본 업그레이드", "달성"}, {"애드온 A 구입", "미달성"}}));
  services->CloseOverlay();
  EXPECT_EQ(services->Overlay(), nullptr);

  services->SignOut();
  services->ShowLeaderboards();
  Settle(*services);
  // Signed out, the screen still opens, with a single row saying that a sign-in is needed.
  EXPECT_EQ(services->Overlay()->rows, (Rows{{"로그인이 필요합니다", ""}}));
}

TEST(LocalGameServices, ADamagedRecordsFileIsKeptAsideAndTheRecordsStartEmpty) {
  TempDataDir dir;
  std::filesystem::create_directories(dir.path());
  // The heading is right but "many" is no number, so the damage shows when the score is parsed.
  // There is no backup in this new directory, hence the empty records.
  std::ofstream(dir.path() / "game-services.txt")
      << "orbalune game-services records 1\nscore board.kills many\n";
  auto services = SignedIn(dir.path());
  EXPECT_TRUE(services->Records().bestScores.empty());
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "game-services.txt.damaged-1"));
}

TEST(ServicesMode, ParsesItemsAndRefusesOthersWithTheUsage) {
  using ModeOf = eng::ServicesMode;
  // Starts from a default mode and changes the named fields, so the comparison below also checks
  // that parsing leaves the others at their defaults.
  const auto with = [](auto set) {
    ModeOf mode;
    set(mode);
    return mode;
  };
  // A failure item without a status, such as "fail-commit", means InternalError, and items joined
  // by commas add up in one mode.
  const std::pair<const char*, ModeOf> accepted[] = {
      {"normal", {}},
      {"signed-out", with([](ModeOf& m) { m.signedOut = true; })},
      {"slow", with([](ModeOf& m) { m.latencySeconds = eng::kSlowServicesLatency; })},
      {"latency=0.05", with([](ModeOf& m) { m.latencySeconds = 0.05; })},
      {"fail-open=timeout", with([](ModeOf& m) { m.failOpen = RequestStatus::TimeoutError; })},
      {"fail-open=auth", with([](ModeOf& m) { m.failOpen = RequestStatus::AuthenticationError; })},
      {"fail-commit", with([](ModeOf& m) { m.failCommit = RequestStatus::InternalError; })},
      {"slow,fail-read=bad-input", with([](ModeOf& m) {
         m.latencySeconds = eng::kSlowServicesLatency;
         m.failRead = RequestStatus::BadInputError;
       })},
  };
  for (const auto& [text, mode] : accepted) {
    const auto parsed = eng::ParseServicesMode(text);
    // The std::get in the message is evaluated only when the assertion fails. For a text that
    // parsed it would throw.
    ASSERT_TRUE(std::holds_alternative<ModeOf>(parsed)) << text << ": " << std::get<std::string>(parsed);
    EXPECT_EQ(std::get<ModeOf>(parsed), mode) << text;
  }
  // Refused are an empty text, unknown items or statuses, a missing status, a trailing comma, a
  // latency that is negative or too large (3600.5 already is) and a value given to an item that
  // takes none.
  for (const char* text :
       {"", "fast", "fail-open=", "fail-open=sometimes", "slow,", "latency=-1", "latency=1e308", "latency=3600.5", "signed-out=yes"}) {
    const auto parsed = eng::ParseServicesMode(text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << text;
    EXPECT_NE(std::get<std::string>(parsed).find("comma-separated list"), std::string::npos);
  }
}

}  // namespace
