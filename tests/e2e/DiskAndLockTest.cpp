// End to end: a disk that fills up or turns read-only under the game, and two writers on one data
// directory. The game must not abort, must say what is wrong once and honestly, must end with exit
// status 1 when its end could not be saved, and must never lose what was on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "RunBinary.hpp"

namespace {

namespace fs = std::filesystem;
using e2e::Outcome;
using e2e::RunGame;
using e2e::RunProgram;

// The built game and its prefs and save commands run as separate processes, judged by exit status,
// by what they print and by the stored state before and after. SmallDisk gives a test a tiny disk:
// Prepare has to store the player before Fill or a read-only Remount, since it writes through the
// game itself, and Play then runs the game against that disk. Holder keeps a second game alive in
// the background, so that the lock is really held while other commands try to get in. Count is
// what lets a test ask for a message exactly once.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The stored state as one text, so that two calls can be compared whole. It is also called while
// another game holds the directory, so it relies on prefs show not being refused then.
std::string Show(const fs::path& data) {
  const Outcome shown = RunGame({"prefs", "show", "--data-dir", data.string()});
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  return shown.out;
}

// A small file system of its own (tmpfs) to fill or to make read-only: only root can mount one, so
// the tests that need it skip, saying why, for anyone else.
class SmallDisk : public testing::Test {
 protected:
  // A skip here keeps the test body from running, but TearDown still runs; mounted_ tells it
  // whether there is anything to unmount.
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs to fill needs root; run the tests as root";
    mount_ = dir_.path() / "disk";
    fs::create_directories(mount_);
    const Outcome mounted = RunProgram({"mount", "-t", "tmpfs", "-o", "size=128k,mode=0700", "tmpfs", mount_.string()});
    if (mounted.exitCode != 0) GTEST_SKIP() << "cannot mount a tmpfs here (" << mounted.err << ")";
    mounted_ = true;
  }
  void TearDown() override {
    // TearDown comes before the members are destroyed, so the disk is detached before dir_ goes.
    // The lazy -l detaches it even if something on it is still open.
    if (mounted_) RunProgram({"umount", "-l", mount_.string()});
  }
  fs::path Data() const { return mount_ / "data"; }
  // Writes a filler until the disk refuses.
  void Fill() const {
    std::ofstream filler(mount_ / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    // The flush hands each block to the file system at once, so a refusal ends the loop instead of
    // waiting in the stream's buffer. At 128k, 32 blocks of 4096 bytes are the most that could
    // fit.
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
  }
  void Remount(const char* how) const {
    // A failed ASSERT only leaves this helper; the calling test is marked as failed but goes on.
    ASSERT_EQ(RunProgram({"mount", "-o", std::string("remount,") + how, mount_.string()}).exitCode, 0);
  }
  // SetUp makes the mount point but not Data(), so the first prefs set also has to create the data
  // directory.
  void Prepare() const {
    for (const auto& [key, type, value] : {std::tuple{"BasicLevel", "int", "30"}, std::tuple{"SMoney", "text", "1234"},
                                           std::tuple{"NewPlayer", "int", "1"}}) {
      const Outcome set = RunGame({"prefs", "set", "--data-dir", Data().string(), key, type, value});
      ASSERT_EQ(set.exitCode, 0) << set.err;
    }
  }
  // The summary goes beside the mounted disk, not onto it, so it can be written even when the disk
  // is full or read-only.
  Outcome Play(const char* seconds = "20") const {
    return RunGame({"--headless", "--seconds", seconds, "--autostart", "--data-dir", Data().string(), "--summary",
                    (dir_.path() / "summary.json").string()});
  }

  apptest::TempDir dir_;
  fs::path mount_;
  bool mounted_ = false;
};

TEST_F(SmallDisk, AFullDiskIsSaidOnceTheGameGoesOnAndTheOldStateStays) {
  Prepare();
  const std::string before = Show(Data());
  Fill();
  const Outcome full = Play();
  EXPECT_EQ(full.exitCode, 1) << full.err;
  EXPECT_EQ(Count(full.err, "terminate"), 0u) << full.err;
  EXPECT_EQ(Count(full.err, "progress is not being saved"), 1u) << full.err;
  EXPECT_EQ(Count(full.err, "the disk is full"), 2u) << full.err;  // and the end's own line
  EXPECT_EQ(Count(full.err, "saving works again"), 0u) << full.err;
  EXPECT_NE(full.err.find("the end of the session was not saved"), std::string::npos) << full.err;
  EXPECT_EQ(Count(full.err, "check the free space"), 0u) << full.err;
  EXPECT_NE(e2e::ReadFile(dir_.path() / "summary.json").find("\"KillStones\": "), std::string::npos);
  EXPECT_NE(full.out.find("kills "), std::string::npos) << "the run played to its end: " << full.out;
  // Equal text means that the failed saves neither damaged nor partly replaced the old state.
  EXPECT_EQ(Show(Data()), before) << "the state on disk is the last one saved";
  for (const auto& entry : fs::directory_iterator(Data()))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "left behind: " << entry.path();

  // With the space free again the same run has to succeed, so the failed one left nothing behind
  // that blocks saving.
  fs::remove(mount_ / "filler");
  const Outcome freed = Play();
  EXPECT_EQ(freed.exitCode, 0) << freed.err;
  EXPECT_EQ(Count(freed.err, "not being saved"), 0u) << freed.err;
  EXPECT_NE(Show(Data()), before) << "the progress of the run is stored";
}

TEST_F(SmallDisk, AReadOnlyDataDirectoryIsSaidOnceAndItsStateStays) {
  Prepare();
  const std::string before = Show(Data());
  Remount("ro");
  const Outcome readOnly = Play();
  // The disk is read-only for the one run alone; the checks below, Show included, work on a
  // writable one.
  Remount("rw");
  EXPECT_EQ(readOnly.exitCode, 1) << readOnly.err;
  EXPECT_EQ(Count(readOnly.err, "terminate"), 0u) << readOnly.err;
  EXPECT_EQ(Count(readOnly.err, "progress is not being saved"), 1u) << readOnly.err;
  EXPECT_NE(readOnly.err.find("the file system is read-only"), std::string::npos) << readOnly.err;
  EXPECT_NE(readOnly.err.find("writing " + (Data() / "prefs.store").string()), std::string::npos)
      << "the message names the file not written, not its temporary: " << readOnly.err;
  EXPECT_EQ(Count(readOnly.err, "saving works again"), 0u) << readOnly.err;
  EXPECT_EQ(Show(Data()), before);
  // Tools that write say so plainly too.
  Remount("ro");
  const Outcome set = RunGame({"prefs", "set", "--data-dir", Data().string(), "Stone", "int", "5"});
  Remount("rw");
  EXPECT_EQ(set.exitCode, 1) << set.err;
  EXPECT_NE(set.err.find("read-only"), std::string::npos) << set.err;
  EXPECT_EQ(Show(Data()), before);
}

// A headless game at real speed, in the background.
class Holder {
 public:
  Holder(const fs::path& data, const fs::path& log) {
    pid_ = ::fork();
    if (pid_ == 0) {
      // The child leaves with _exit, so the exit handlers and buffered output it copied from the
      // test program do not run or get written twice. If exec works, the game keeps the pid that
      // fork returned.
      if (!std::freopen(log.c_str(), "w", stdout) || !std::freopen(log.c_str(), "a", stderr)) ::_exit(127);
      ::execl(ORBALUNE_BINARY, ORBALUNE_BINARY, "--headless", "--speed", "real", "--seconds", "60", "--autostart",
              "--data-dir", data.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Holding the lock: the lock file names this process.
    const std::string mine = "pid " + std::to_string(pid_) + "\n";
    // Waits up to 30 seconds, 1500 times 20 ms. The match must be at the start of the lock file,
    // and the newline in mine keeps pid 12 from matching 123. Running out of time is not reported
    // here.
    for (int i = 0; i < 1500 && e2e::ReadFile(data / "orbalune.lock").rfind(mine, 0) != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ~Holder() {
    if (pid_ > 0) Kill();
  }
  pid_t pid() const { return pid_; }
  // SIGKILL gives the game no chance to save or tidy up. waitpid returns once it is dead, so the
  // next start cannot meet it still running. The -1 tells the destructor that nothing is left to
  // kill; passed to kill, it would mean every process this one may signal.
  void Kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_;
};

TEST(OneGamePerDataDirectory, ASecondGameAndTheWritingToolsAreRefusedWhileOneRuns) {
  apptest::TempDir dir;
  const fs::path data = dir.path() / "data";
  ASSERT_EQ(RunGame({"prefs", "set", "--data-dir", data.string(), "BasicLevel", "int", "30"}).exitCode, 0);
  ASSERT_EQ(RunGame({"prefs", "set", "--data-dir", data.string(), "NewPlayer", "int", "1"}).exitCode, 0);
  // The two prefs set calls above have to come first: from here on the directory is locked and
  // they would be refused.
  Holder holder(data, dir.path() / "holder.log");
  const std::string named = "is in use by process " + std::to_string(holder.pid()) + ", a headless run";

  const Outcome second = RunGame({"--headless", "--seconds", "1", "--data-dir", data.string()});
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_NE(second.err.find("the data directory " + data.string() + " " + named), std::string::npos) << second.err;
  EXPECT_EQ(second.out, "") << "the refused game played nothing";

  const Outcome set = RunGame({"prefs", "set", "--data-dir", data.string(), "Stone", "int", "99"});
  EXPECT_EQ(set.exitCode, 1);
  EXPECT_NE(set.err.find(named), std::string::npos) << set.err;
  EXPECT_NE(set.err.find("close the game first"), std::string::npos) << set.err;

  // The content is no real record, so the exit status alone would not show why the import failed;
  // the lock message does.
  e2e::WriteFile(dir.path() / "record.bin", "whatever");
  const Outcome import = RunGame({"save", "import", (dir.path() / "record.bin").string(), "--data-dir", data.string()});
  EXPECT_EQ(import.exitCode, 1);
  EXPECT_NE(import.err.find(named), std::string::npos) << import.err;

  // The holder plays on, saving every second; kill -9 leaves its last save, and the next start takes
  // the lock at once and goes on from there.
  auto killsSaved = [&] {
    const std::string shown = Show(data);
    const size_t at = shown.find("\"KillStones\": ");
    return at != std::string::npos && shown.substr(at, 16) != "\"KillStones\": 0\n";
  };
  // Up to 300 tries, 100 ms apart, until a save with kills is on disk; killing the holder earlier
  // would leave no progress to check.
  for (int i = 0; i < 300 && !killsSaved(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  holder.Kill();
  const std::string saved = Show(data);
  EXPECT_EQ(saved.find("\"Stone\": 99"), std::string::npos) << "the refused prefs set changed nothing";
  EXPECT_TRUE(killsSaved()) << "the killed game's progress is on disk: " << saved;
  const Outcome next = RunGame({"--headless", "--seconds", "1", "--data-dir", data.string(), "--summary",
                                (dir.path() / "next.json").string()});
  EXPECT_EQ(next.exitCode, 0) << next.err;
  // The command refused above now goes through, so the running game was the only thing in its way.
  EXPECT_EQ(RunGame({"prefs", "set", "--data-dir", data.string(), "Stone", "int", "99"}).exitCode, 0);
  EXPECT_NE(Show(data).find("\"Stone\": 99"), std::string::npos);
}

}  // namespace
