/*
 * Checks that the preference store brings values back exactly and loses no saved state to a crash,
 * a damaged file or a failing disk. Values pass through Serialize and Parse, or through a real
 * store in a temporary directory, where Flush writes the file and keeps the state before it as
 * ".bak". Tests then cut, overwrite or remove those files, open a new store and compare its
 * values, the files kept aside and the lines on stderr. Backup tests need two flushes first, since
 * a single one leaves no backup.
 */
#include "platform/PrefStore.hpp"
#include "platform/DurableFile.hpp"

#include "app/TempDir.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <algorithm>
#include <cerrno>

#include "platform/Scene.hpp"
#include "platform/Services.hpp"

namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, eng::PrefStore::Value, std::less<>>;

// Comparing the patterns as integers tells -0.0f (0x80000000) from 0.0f (0), which == on floats
// cannot.
uint32_t Bits(float f) {
  return std::bit_cast<uint32_t>(f);
}

// Values compared with floats bit for bit (-0 is not 0, a NaN equals itself).
void ExpectSameValues(const Values& actual, const Values& expected) {
  // Equal sizes plus every expected key being found rule out extra keys in `actual`. A failed
  // ASSERT leaves only this helper; the calling test runs on.
  ASSERT_EQ(actual.size(), expected.size());
  for (const auto& [key, value] : expected) {
    const auto found = actual.find(key);
    ASSERT_NE(found, actual.end()) << key;
    // The stored type has to match before the value is read: std::get on the wrong alternative
    // throws.
    ASSERT_EQ(found->second.index(), value.index()) << key;
    if (const auto* f = std::get_if<float>(&value)) {
      EXPECT_EQ(Bits(std::get<float>(found->second)), Bits(*f)) << key;
    } else {
      EXPECT_EQ(found->second, value) << key;
    }
  }
}

// Each entry strains the text format in its own way: floats that careless decimal text would
// change, both int limits, strings and a key holding the format's own tabs and newlines, a
// backslash before a t that must not turn into a tab, bytes that are not valid UTF-8, and an empty
// key.
Values Tricky() {
  return {
      {"zero", 0.0f},
      {"minusZero", -0.0f},
      {"denormal", std::numeric_limits<float>::denorm_min()},
      {"max", std::numeric_limits<float>::max()},
      {"inf", -std::numeric_limits<float>::infinity()},
      {"nanPayload", std::bit_cast<float>(0x7fc12345u)},
      {"third", 1.0f / 3.0f},
      {"intMin", std::numeric_limits<int32_t>::min()},
      {"intMax", std::numeric_limits<int32_t>::max()},
      {"SMoney", std::string("123456789012")},
      {"empty", std::string()},
      {"controls", std::string("tab\there\nnew\rline \\t not an escape \x01\x7f")},
      {"bytes", std::string("\xff\xfe\x80 raw")},
      {"korean", std::string("운석 파괴 — 광년")},
      {"key\twith\ntab", 7},
      {"", std::string("empty key")},
  };
}

// A file that cannot be opened reads as an empty string, just as an empty file does; where the
// difference matters, test for existence as well.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Replaces the whole content. The stream is a temporary that closes at the end of the statement,
// so the next line of a test already finds the bytes in the file. The directory must exist.
void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Keeps the nine permission bits and drops the file type. If stat fails, the test is marked failed
// and the zeroed struct gives 0.
unsigned Permissions(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

// A store file with its checksum line, for texts that are well sealed but wrong inside.
std::string Sealed(std::string body) {
  // This is 64-bit FNV-1a over every byte before the checksum line, and it has to agree with the
  // store's own sum; otherwise the sealed cases would be refused for their checksum and never
  // reach the error they are about. The cast to unsigned char keeps bytes above 0x7f from being
  // sign-extended into the upper bits of the hash.
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (char c : body) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  // Sixteen hex digits and the terminating zero.
  char sum[17];
  std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(hash));
  return body + "checksum\t" + sum + "\n";
}

// Gives each test a directory of its own and the path of a store in it. No store file exists until
// a test writes one, so a test can also start from a first run.
class PrefStoreFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = temp_.path();
    file_ = dir_ / "prefs";
  }

  // Appends to the full file name, so ".bak" gives "prefs.bak" beside the store; the / operator
  // would give a path below it.
  fs::path Side(std::string_view suffix) const { return fs::path(file_.string() + std::string(suffix)); }

  // Writes values through a real store: the file, and from the second write on the backup.
  void Flushed(const Values& values) {
    eng::PrefStore store(file_);
    // Keys left from an earlier call are dropped so that the file ends up with exactly `values`:
    // kOld written after kNew would lose Stone here.
    for (const auto& [key, value] : store.Values()) {
      if (!values.contains(key)) store.DeleteKey(key);
    }
    for (const auto& [name, value] : values) {
      const std::string& key = name;  // clang 14 captures no structured binding
      // The type held by the variant picks the setter. The branches are `if constexpr` because the
      // lambda is compiled once for each type, and the setters of the other types need not accept
      // `v`.
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int32_t>) store.SetInt(key, v);
            if constexpr (std::is_same_v<T, float>) store.SetFloat(key, v);
            if constexpr (std::is_same_v<T, std::string>) store.SetString(key, v);
          },
          value);
    }
    store.Flush();
  }

  apptest::TempDir temp_;
  fs::path dir_;
  fs::path file_;
};

// The two states differ in every key they share, and Stone exists only in the new one, so a
// mixture of both cannot pass for either.
const Values kOld = {{"Money", 10}, {"BurnTime", 1.5f}, {"SMoney", std::string("1000")}};
const Values kNew = {
    {"Money", 99}, {"BurnTime", -0.25f}, {"SMoney", std::string("한글 12345")}, {"Stone", 3}};

TEST(PrefStoreFormat, RoundTripsEveryValueExactly) {
  const auto parsed = eng::PrefStore::Parse(eng::PrefStore::Serialize(Tricky()));
  // The message after << is evaluated only when the assertion fails, and then the variant does
  // hold the error text; on success this std::get would throw.
  ASSERT_TRUE(std::holds_alternative<Values>(parsed)) << std::get<std::string>(parsed);
  ExpectSameValues(std::get<Values>(parsed), Tricky());
}

TEST(PrefStoreFormat, RefusesDamagedText) {
  const std::string good = eng::PrefStore::Serialize(kOld);
  // Each text is damaged in one way, paired with words its error must contain. The version is
  // judged before the checksum: the version 2 text has no proper sum, yet the version is the
  // reason expected. The Sealed texts carry a correct sum, so only the check of their content can
  // refuse them: 99999999999 does not fit 32 bits, a float written as 1.5 is not in the stored
  // form, a key may not come twice, and the header's count must match the lines.
  const struct {
    std::string text;
    const char* reason;
  } cases[] = {
      {"", "empty"},
      {good.substr(0, good.size() - 1), "cut short"},
      {good.substr(0, good.size() / 2), "cut short"},
      {good.substr(0, good.find('\n') + 1), "cut short"},
      {"\x7f"
       "ELF\x02\x01\x01 garbage\n",
       "not a preference store"},
      {"orbalune-prefs\t2\t0\n"
       "checksum\t0\n",
       "version 2"},
      {good.substr(0, good.size() - 3) + "00\n", "checksum"},
      {Sealed("orbalune-prefs\t1\t1\nMoney\tint\tabc\n"), "not a value of type \"int\""},
      {Sealed("orbalune-prefs\t1\t1\nMoney\tint\t99999999999\n"), "not a value of type \"int\""},
      {Sealed("orbalune-prefs\t1\t1\nBurnTime\tfloat\t1.5\n"), "not a value of type \"float\""},
      {Sealed("orbalune-prefs\t1\t1\nFlag\tbool\ttrue\n"), "type \"bool\""},
      {Sealed("orbalune-prefs\t1\t1\nName\ttext\tbad \\q escape\n"), "type \"text\""},
      {Sealed("orbalune-prefs\t1\t1\nbad\\\tint\t1\n"), "line 2"},
      {Sealed("orbalune-prefs\t1\t2\nMoney\tint\t1\nMoney\tint\t2\n"), "twice"},
      {Sealed("orbalune-prefs\t1\t3\nMoney\tint\t1\n"), "counts 3 entries"},
  };
  for (const auto& c : cases) {
    const auto parsed = eng::PrefStore::Parse(c.text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.text;
    EXPECT_NE(std::get<std::string>(parsed).find(c.reason), std::string::npos)
        << std::get<std::string>(parsed) << " — expected " << c.reason;
  }
}

// A store made without a path works the same but has no file. Reads never fail: a missing key and
// a value of another type both give the caller's fallback.
TEST(PrefStore, TypedReadsWithFallbacks) {
  eng::PrefStore store;
  store.SetFloat("BurnTime", 2.5f);
  store.SetInt("Stone", 4);
  store.SetString("SMoney", "77");
  EXPECT_EQ(store.GetFloat("BurnTime", 0), 2.5f);
  EXPECT_EQ(store.GetInt("Stone", 0), 4);
  EXPECT_EQ(store.GetString("SMoney", "0"), "77");
  EXPECT_EQ(store.GetInt("Missing", -1), -1);
  EXPECT_EQ(store.GetInt("BurnTime", 9), 9);  // stored as a float: the fallback
  // Nothing is converted: the int 4 is not handed out as "4".
  EXPECT_EQ(store.GetString("Stone", "x"), "x");
  EXPECT_TRUE(store.HasKey("Stone"));
  store.DeleteKey("Stone");
  EXPECT_FALSE(store.HasKey("Stone"));
  EXPECT_FALSE(store.Get("Stone").has_value());
  store.Flush();  // in memory only
  EXPECT_FALSE(store.Dirty());
}

TEST_F(PrefStoreFiles, ValuesComeBackBitForBitAndUnchangedWritesStayClean) {
  Flushed(Tricky());
  eng::PrefStore store(file_);
  ExpectSameValues(store.Values(), Tricky());
  EXPECT_FALSE(store.Dirty());
  // Writing back what is already stored must not mark the store as changed. That takes a
  // comparison by bits, since a NaN is unequal to itself under == and would look new at each
  // write.
  store.SetFloat("minusZero", -0.0f);
  store.SetFloat("nanPayload", std::bit_cast<float>(0x7fc12345u));
  store.SetInt("intMax", std::numeric_limits<int32_t>::max());
  EXPECT_FALSE(store.Dirty());
  store.SetFloat("minusZero", 0.0f);  // a different float, though == says equal
  EXPECT_TRUE(store.Dirty());
}

TEST_F(PrefStoreFiles, FilesAndNewDirectoriesAreOwnerOnly) {
  const fs::path nested = dir_ / "a" / "b" / "prefs";
  eng::PrefStore store(nested);
  store.SetInt("Stone", 1);
  store.Flush();
  // The second write turns the first state into the backup, which is why the .bak checked below
  // exists and holds Stone 1.
  store.SetInt("Stone", 2);
  store.Flush();
  // Flush made these missing directories itself; both levels must be closed to other users, not
  // just the innermost.
  EXPECT_EQ(Permissions(dir_ / "a"), 0700u);
  EXPECT_EQ(Permissions(dir_ / "a" / "b"), 0700u);
  EXPECT_EQ(Permissions(nested), 0600u);
  EXPECT_EQ(Permissions(nested.string() + ".bak"), 0600u);
  EXPECT_FALSE(fs::exists(nested.string() + ".tmp"));
  EXPECT_EQ(eng::PrefStore(nested.string() + ".bak").GetInt("Stone", 0), 1);
}

TEST_F(PrefStoreFiles, ACrashBeforeTheRenameLeavesTheOldStateWhole) {
  Flushed(kOld);
  const std::string newBytes = eng::PrefStore::Serialize(kNew);
  // Plays a crash at each byte of writing the new state: the temporary file is partial and the
  // store file untouched. Opening must find the old values and say nothing, as nothing was lost.
  for (size_t cut = 0; cut < newBytes.size(); ++cut) {
    WriteBytes(Side(".tmp"), newBytes.substr(0, cut));
    testing::internal::CaptureStderr();
    eng::PrefStore store(file_);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ExpectSameValues(store.Values(), kOld);
  }
}

TEST_F(PrefStoreFiles, AStoreFileCutShortGivesBackTheBackupWhole) {
  Flushed(kOld);
  Flushed(kNew);  // the backup now holds the old state
  const std::string newBytes = ReadBytes(file_);
  // The last round, with the full length, is the counterpart: the new state loads and nothing is
  // reported. Every shorter length must fall back, even the one that lacks only the final newline.
  for (size_t cut = 0; cut <= newBytes.size(); ++cut) {
    WriteBytes(file_, newBytes.substr(0, cut));
    testing::internal::CaptureStderr();
    const eng::PrefStore store(file_);
    const std::string err = testing::internal::GetCapturedStderr();
    if (cut == newBytes.size()) {
      ExpectSameValues(store.Values(), kNew);
      EXPECT_EQ(err, "");
    } else {
      ExpectSameValues(store.Values(), kOld);
      // At cut 0 the kept file is empty, and ReadBytes would return the same for a missing one, so
      // its existence is checked first.
      ASSERT_TRUE(fs::exists(Side(".damaged-1"))) << cut;
      EXPECT_EQ(ReadBytes(Side(".damaged-1")), newBytes.substr(0, cut));
      // Frees the name for the next round; otherwise the next damaged file would be kept as
      // .damaged-2.
      fs::remove(Side(".damaged-1"));
    }
  }
}

// Writers use temporary names of their own, so a stray one from a crash is never taken for the store;
// the holder of the directory's lock clears them away.
TEST_F(PrefStoreFiles, AStrayTemporaryFileIsIgnoredAndClearedAway) {
  Flushed(kOld);
  WriteBytes(Side(".tmp"), "half a file from a crash");
  WriteBytes(Side(".tmp-4242-7"), "half a file of another writer");
  ::chmod(Side(".tmp").c_str(), 0644);
  eng::PrefStore store(file_);
  ExpectSameValues(store.Values(), kOld);
  store.SetInt("Money", 11);
  store.Flush();
  // The stray .tmp was given mode 0644 above; the store file must still come out as 0600, whatever
  // a leftover allowed.
  EXPECT_EQ(Permissions(file_), 0600u);
  EXPECT_EQ(eng::PrefStore(file_).GetInt("Money", 0), 11);
  // Neither opening nor flushing a store touches a temporary file of another writer, which might
  // still be in use; clearing is a separate call for the whole directory, and it must leave the
  // store and its backup in place.
  EXPECT_EQ(ReadBytes(Side(".tmp-4242-7")), "half a file of another writer");
  eng::RemoveStrayTemporaries(file_.parent_path());
  EXPECT_FALSE(fs::exists(Side(".tmp")));
  EXPECT_FALSE(fs::exists(Side(".tmp-4242-7")));
  EXPECT_TRUE(fs::exists(file_));
  EXPECT_TRUE(fs::exists(Side(".bak")));
}

TEST_F(PrefStoreFiles, ADamagedStoreIsKeptAsideAndTheBackupComesBack) {
  // The checksum is right here, so the damage shows only when the value itself is parsed.
  const std::string wrongType = Sealed("orbalune-prefs\t1\t1\nMoney\tint\tlots\n");
  for (const std::string& damage :
       {std::string(), std::string("orbalune-prefs\t1\t"), std::string("\x89PNG\r\n"), wrongType}) {
    // Each kind of damage starts in an empty directory, so the file kept aside is .damaged-1 every
    // time.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Flushed(kOld);
    Flushed(kNew);
    WriteBytes(file_, damage);

    testing::internal::CaptureStderr();
    eng::PrefStore store(file_);
    const std::string err = testing::internal::GetCapturedStderr();
    ExpectSameValues(store.Values(), kOld);
    EXPECT_EQ(ReadBytes(Side(".damaged-1")), damage);
    EXPECT_NE(err.find(file_.string() + " is damaged"), std::string::npos) << err;
    EXPECT_NE(err.find("kept it as " + Side(".damaged-1").string()), std::string::npos) << err;
    EXPECT_NE(err.find("restored the values of the backup"), std::string::npos) << err;
    // The damage, the place of the kept file and the restore are all told in a single line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    // The restored values are written back as the store; the backup is left as it was.
    EXPECT_TRUE(store.Dirty());
    store.Flush();
    ExpectSameValues(eng::PrefStore(file_).Values(), kOld);
    ExpectSameValues(eng::PrefStore(Side(".bak")).Values(), kOld);
  }
}

TEST_F(PrefStoreFiles, DefaultsWhenTheBackupIsDamagedToo) {
  Flushed(kOld);
  Flushed(kNew);
  WriteBytes(file_, "garbage");
  // An empty backup counts as damaged too, and is kept aside under its own name, apart from the
  // store's.
  WriteBytes(Side(".bak"), "");
  // With .damaged-1 taken, the new casualty has to move on to .damaged-2; a file kept earlier is
  // never overwritten.
  WriteBytes(Side(".damaged-1"), "an older casualty");

  testing::internal::CaptureStderr();
  const eng::PrefStore store(file_);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(store.Values().empty());
  EXPECT_EQ(ReadBytes(Side(".damaged-1")), "an older casualty");
  EXPECT_EQ(ReadBytes(Side(".damaged-2")), "garbage");
  EXPECT_EQ(ReadBytes(Side(".bak.damaged-1")), "");
  EXPECT_NE(err.find("the backup " + Side(".bak").string() + " is damaged (the file is empty)"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("starting from the default values"), std::string::npos) << err;
}

// A backup without a store file means that values were lost, so they are restored and the loss is
// reported, unlike on a first run.
TEST_F(PrefStoreFiles, AMissingStoreFileIsRestoredFromItsBackup) {
  Flushed(kOld);
  Flushed(kNew);
  fs::remove(file_);
  testing::internal::CaptureStderr();
  const eng::PrefStore store(file_);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("is missing; restored"), std::string::npos);
  ExpectSameValues(store.Values(), kOld);
}

// With neither store nor backup there is nothing to report, and the empty store is not dirty, so
// merely opening it leaves nothing to write.
TEST_F(PrefStoreFiles, AFirstRunIsQuietAndEmpty) {
  testing::internal::CaptureStderr();
  const eng::PrefStore store(file_);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(store.Values().empty());
  EXPECT_FALSE(store.Dirty());
}

TEST_F(PrefStoreFiles, AFailedWriteThrowsAndStaysDirty) {
  // A regular file in the middle of the path makes creating the directory fail, whatever rights
  // the user running the test has.
  WriteBytes(dir_ / "not-a-directory", "x");
  eng::PrefStore store(dir_ / "not-a-directory" / "prefs");
  store.SetInt("Stone", 1);
  // Caught by hand because the message is checked as well: it has to name the path. FAIL ends the
  // test at once if Flush returns normally.
  try {
    store.Flush();
    FAIL() << "Flush reported success";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("not-a-directory"), std::string::npos) << e.what();
  }
  // The value is still waiting to be written, so a later flush can try again.
  EXPECT_TRUE(store.Dirty());
}

}  // namespace

namespace {

TEST_F(PrefStoreFiles, AMinimumFlushIntervalCoalescesWritesUntilFlushNow) {
  eng::PrefStore store(file_);
  store.SetMinimumFlushInterval(std::chrono::hours(1));
  store.SetInt("Stone", 1);
  store.Flush();  // the first write goes through: nothing was written before
  store.SetInt("Stone", 2);
  // Falls within the hour after the first write, so it returns without writing and the store stays
  // dirty. FlushNow does not wait for the interval.
  store.Flush();
  EXPECT_TRUE(store.Dirty());
  // A second store on the same path shows what is on disk, while `store` itself already holds 2.
  EXPECT_EQ(eng::PrefStore(file_).GetInt("Stone", 0), 1);
  store.FlushNow();
  EXPECT_FALSE(store.Dirty());
  EXPECT_EQ(eng::PrefStore(file_).GetInt("Stone", 0), 2);
}

}  // namespace

namespace {

// The frame's flush says a failing disk once, keeps the values and tries again, and says that saving
// works again only once a write has reached the disk (a flush that waits for its interval has not).
TEST_F(PrefStoreFiles, TheFrameSaysOnceThatSavingFailsAndOnlyAfterAWriteThatItWorksAgain) {
  WriteBytes(dir_ / "blocked", "a file where the store's directory should be");
  eng::PrefStore store(dir_ / "blocked" / "prefs.store");
  store.SetMinimumFlushInterval(std::chrono::milliseconds(150));
  eng::Services services;
  services.prefs = &store;
  services.messages = eng::Messages("the-game");  // the context its lines carry
  eng::Scene scene(services);
  testing::internal::CaptureStderr();
  // The value changes every frame, so there is something to save each time; the thirty frames must
  // still produce one line in all. The last value set is 29, which the end of the test looks for
  // on disk.
  for (int frame = 0; frame < 30; ++frame) {
    store.SetInt("Stone", frame);
    scene.Frame(1.0 / 60);
  }
  // The scene keeps the errno of the failure, here from the file that stands in the directory's
  // place, until a write succeeds.
  EXPECT_EQ(scene.SavingProblem(), ENOTDIR);
  fs::remove(dir_ / "blocked");
  scene.Frame(1.0 / 60);  // within the interval: nothing written yet
  const std::string failing = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(failing.begin(), failing.end(), '\n'), 1) << failing;
  EXPECT_NE(failing.find("progress is not being saved"), std::string::npos) << failing;
  EXPECT_EQ(failing.find("works again"), std::string::npos) << failing;
  EXPECT_NE(scene.SavingProblem(), 0);

  // Longer than the 150 ms interval, so the next flush that reads the clock may write.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  testing::internal::CaptureStderr();
  // Held flushes read the clock every few frames.
  for (int frame = 0; frame <= eng::PrefStore::kFlushesPerClockRead; ++frame) scene.Frame(1.0 / 60);
  const std::string again = testing::internal::GetCapturedStderr();
  // The whole output is compared, so the good news too comes only once, with the context given to
  // Messages in front.
  EXPECT_EQ(again, "the-game: saving works again; the progress is on disk\n");
  EXPECT_EQ(scene.SavingProblem(), 0);
  // The value was set while saving failed and not set again since; it reached the disk because the
  // store kept it in memory.
  EXPECT_EQ(eng::PrefStore(dir_ / "blocked" / "prefs.store").GetInt("Stone", -1), 29);
}

}  // namespace
