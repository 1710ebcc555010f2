/*
 * Runs a text through the store's parser and writer and compares what comes back. CheckPrefStore
 * sends the input through CheckRoundTrip twice, first as given and then with its checksum made
 * valid by Resealed. The values of the second parse then serve as the yardstick for
 * CheckThroughFile, which loads, changes and rereads a real file. The first non-empty Finding ends
 * the check and goes up with a prefix naming the pass. File passes share one scratch directory, so
 * each must leave it empty for the next.
 */
#include "checks/PrefStoreCheck.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <variant>

#include "platform/DurableFile.hpp"
#include "platform/PrefStore.hpp"

namespace fuzz {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, eng::PrefStore::Value, std::less<>>;

constexpr std::string_view kChecksumLine = "checksum\t";
// The choice hangs on a hash of the resealed text, not on a counter or a random draw, so an input
// replayed alone takes the same path again.
constexpr uint64_t kThroughFileOneIn = 16;

// 64-bit FNV-1a: XOR the byte in, then multiply. The cast matters where char is signed, since a
// byte above 0x7f would otherwise sign-extend and flip the upper bits of the hash.
uint64_t Fnv1a64(std::string_view bytes) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  return hash;
}

}  // namespace

std::string Resealed(std::string_view text) {
  // The last match counts as a checksum line only at the start of a line and with no further line
  // after it; npos, for a missing final newline, passes the comparison too. In "a\nchecksum\tff\n"
  // the match is at 2 and the newline at 13, the last index of 14 characters, so "a\n" remains.
  if (const size_t at = text.rfind(kChecksumLine); at != std::string_view::npos &&
                                                   (at == 0 || text[at - 1] == '\n') &&
                                                   text.find('\n', at) >= text.size() - 1) {
    text = text.substr(0, at);
  }
  std::string body(text);
  // The checksum must start a line of its own, and the newline added here is part of what gets
  // hashed.
  if (!body.empty() && body.back() != '\n') body += '\n';
  // Sixteen hex digits, padded with zeros, and the terminator.
  char sum[17];
  std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(Fnv1a64(body)));
  return body + std::string(kChecksumLine) + sum + "\n";
}

namespace {

// Floats compare by their bits, so a NaN equals itself while 0 and -0 differ. A plain == would get
// both the other way round.
bool SameValue(const eng::PrefStore::Value& a, const eng::PrefStore::Value& b) {
  const auto* fa = std::get_if<float>(&a);
  const auto* fb = std::get_if<float>(&b);
  if (fa && fb) return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(*fb);
  return a == b;
}

// Both maps are sorted by key, so after the size test one step in each stays on matching entries.
bool SameValues(const Values& a, const Values& b) {
  if (a.size() != b.size()) return false;
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
    if (ia->first != ib->first || !SameValue(ia->second, ib->second)) return false;
  return true;
}

// Parses text; sets `values` when accepted. A refusal must give its reason, as one printable line.
Finding ParseInto(std::string_view text, std::optional<Values>& values) {
  auto parsed = eng::PrefStore::Parse(text);
  if (auto* accepted = std::get_if<Values>(&parsed)) {
    values = std::move(*accepted);
    return {};
  }
  // CheckPrefStore uses one optional for both passes, so values of an earlier parse must not
  // outlive a refusal.
  values.reset();
  const std::string& reason = std::get<std::string>(parsed);
  if (reason.empty()) return "a refusal without a reason";
  if (!IsPrintableLine(reason)) return "the reason \"" + reason + "\" carries control bytes from the file";
  return {};
}

// A sound refusal gives an empty Finding with `values` unset; callers tell it from acceptance by
// `values` alone.
Finding CheckRoundTrip(std::string_view text, std::optional<Values>& values) {
  if (Finding f = ParseInto(text, values); !f.empty() || !values) return f;
  const std::string written = eng::PrefStore::Serialize(*values);
  auto again = eng::PrefStore::Parse(written);
  if (const auto* refused = std::get_if<std::string>(&again))
    return "the store refuses its own file: " + *refused;
  if (!SameValues(std::get<Values>(again), *values)) return "Serialize then Parse changed the values";
  if (eng::PrefStore::Serialize(std::get<Values>(again)) != written) return "Serialize is not stable";
  return {};
}

// Silences stderr while the store says on it that a file was damaged (one line per refused input).
class QuietStderr {
 public:
  QuietStderr() : saved_(::dup(STDERR_FILENO)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      ::dup2(null, STDERR_FILENO);
      ::close(null);
    }
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  // A copy would restore and close the same saved descriptor a second time.
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

// A private directory on tmpfs (where there is one) for the whole run, emptied after every input and
// removed at exit.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    // mkdtemp writes the chosen name over the X's, so it needs a mutable string, which then holds
    // the real path.
    std::string pattern = (base / "orbalune-prefstore-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    path_ = pattern;
  }
  ~ScratchDirectory() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const fs::path& path() const { return path_; }
  void Empty() const {
    for (const auto& entry : fs::directory_iterator(path_)) fs::remove(entry.path());
  }

 private:
  fs::path path_;
};

const ScratchDirectory& Scratch() {
  // Made on first use, so a run that never reaches the file pass creates no directory.
  static const ScratchDirectory scratch;
  return scratch;
}

std::optional<std::string> ReadIfThere(const fs::path& file) {
  eng::FileContents contents = eng::ReadWholeFile(file);
  if (contents.status != eng::FileContents::Status::kRead) return std::nullopt;
  return std::move(contents.bytes);
}

Finding CheckThroughFile(std::string_view text, const std::optional<Values>& parsed) {
  const fs::path file = Scratch().path() / "prefs";
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the store opens it.
  std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
  // The lambda gives every early return one way out, and the store inside is destroyed before the
  // directory is emptied.
  Finding finding = [&]() -> Finding {
    std::optional<eng::PrefStore> store;
    {
      QuietStderr quiet;
      store.emplace(file);
    }
    if (parsed) {
      if (!SameValues(store->Values(), *parsed)) return "the store loaded other values than Parse gives";
    } else {
      if (!store->Values().empty()) return "a refused file with no backup left values in the store";
      // A missing file reads as nullopt, which never equals a string, so it counts as a finding
      // too.
      if (ReadIfThere(eng::WithSuffix(file, ".damaged-1")) != std::string(text))
        return "a refused file was not kept aside as it was";
    }
    store->SetString("fuzz", store->GetString("fuzz", "") + "+");  // a change, whatever the file held
    store->Flush();
    const std::optional<std::string> written = ReadIfThere(file);
    std::optional<Values> reread;
    if (!written || !ParseInto(*written, reread).empty() || !reread || !SameValues(*reread, store->Values()))
      return "the file the store wrote does not read back as its values";
    if (parsed && ReadIfThere(eng::WithSuffix(file, ".bak")) != std::string(text))
      return "the backup is not the file that was replaced";
    return {};
  }();
  // A leftover backup or damaged copy would mislead the next input, which expects its own under
  // the same names.
  Scratch().Empty();
  return finding;
}

}  // namespace

Finding CheckPrefStore(Bytes input, ThroughFile throughFile) {
  const std::string_view raw = AsText(input);
  std::optional<Values> values;
  if (Finding f = CheckRoundTrip(raw, values); !f.empty()) return "as given: " + f;

  const std::string sealed = Resealed(raw);
  if (Finding f = CheckRoundTrip(sealed, values); !f.empty()) return "resealed: " + f;
  if (throughFile == ThroughFile::kAlways || Fnv1a64(sealed) % kThroughFileOneIn == 0)
    return CheckThroughFile(sealed, values);
  return {};
}

}  // namespace fuzz
