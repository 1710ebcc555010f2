/*
 * Turns saved games and service records into checksummed text and back, and keeps each in a file
 * with a backup. Writing encodes the value, seals it with a checksum line and replaces the file,
 * passing the backup's path along. Reading goes through LoadWithBackup, which tries the file, then
 * its backup, and takes a value only if the decoder accepts the whole text. The decoders return a
 * reason instead of throwing, and that reason ends up in the reported line.
 */
#include "platform/LocalServicesStore.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/DurableFile.hpp"
#include "core/CharConv.hpp"
#include "core/Fnv1a.hpp"

namespace eng {
namespace {

// Version 2 of both files ends in "checksum <FNV-1a 64 of every byte before that line>\n", as the
// preference store does; version 1 (no checksum) is still read.
constexpr std::string_view kSavedGameMagic = "orbalune saved game 2\n";
constexpr std::string_view kSavedGameMagicV1 = "orbalune saved game 1\n";
constexpr std::string_view kRecordsMagic = "orbalune game-services records 2\n";
constexpr std::string_view kRecordsMagicV1 = "orbalune game-services records 1\n";
constexpr std::string_view kChecksumKey = "checksum ";
constexpr size_t kMaxNameLength = 64;

std::string ChecksumLine(std::string_view body) {
  char hex[17];
  // Zero-padded to 16 digits, plus the terminator, so the line has the same length for every
  // checksum and can be compared as a whole.
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(core::Fnv1a64(body)));
  return std::string(kChecksumKey) + hex + "\n";
}

// The body must already end in a newline; otherwise the checksum would not start a line of its own
// and Unsealed would cut in the wrong place.
std::string Sealed(std::string body) {
  body += ChecksumLine(body);
  return body;
}

// The body of a version-2 text before its checksum line, or the reason it is refused. The checksum
// line is the last one; a file cut anywhere or changed in any byte fails it.
std::variant<std::string_view, std::string> Unsealed(std::string_view text) {
  if (text.empty() || text.back() != '\n') return std::string("the file is cut short (no checksum line)");
  // Starts before the final newline, so it finds the one that ends the body. In "a\nchecksum …\n"
  // that is index 1, and the body is "a\n", newline included, just as it was hashed.
  const size_t lineStart = text.rfind('\n', text.size() - 2);
  const size_t at = lineStart == std::string_view::npos ? 0 : lineStart + 1;
  const std::string_view body = text.substr(0, at);
  if (text.substr(at) != ChecksumLine(body))
    return std::string("the checksum does not match (the file was cut short or changed)");
  return body;
}

std::filesystem::path BackupOf(const std::filesystem::path& file) {
  return WithSuffix(file, ".bak");
}

// Reads "<key> <number>\n" or refuses with a reason.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : rest_(text) {}
  bool AtEnd() const { return rest_.empty(); }

  // Consumes the literal only when it matches; on a mismatch the reader stays where it was.
  bool Expect(std::string_view literal) {
    if (rest_.substr(0, literal.size()) != literal) return false;
    rest_.remove_prefix(literal.size());
    return true;
  }
  std::optional<std::string_view> Line() {
    const size_t end = rest_.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    return line;
  }
  // Counts bytes and ignores newlines, so it can carry binary data. A count larger than what is
  // left is refused before anything is copied.
  std::optional<std::string_view> Take(size_t count) {
    if (count > rest_.size()) return std::nullopt;
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(count);
    return taken;
  }

 private:
  std::string_view rest_;
};

template <class T>
std::optional<T> Number(std::string_view text) {
  T value{};
  const auto [end, error] = core::FromChars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "12x" is refused, not read as 12.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// "<key> <number>" → the number.
template <class T>
std::optional<T> KeyedNumber(LineReader& in, std::string_view key) {
  const auto line = in.Line();
  // The space belongs to the comparison, so a longer key with the same beginning does not match.
  // For "description 12" the number starts at index 12, after the 11 letters and the space.
  if (!line || line->substr(0, key.size() + 1) != std::string(key) + " ") return std::nullopt;
  return Number<T>(line->substr(key.size() + 1));
}

bool IsValidId(std::string_view id) {
  if (id.empty()) return false;
  for (char c : id)
    if (static_cast<unsigned char>(c) <= ' ') return false;
  return true;
}


// The file's content, else its backup's, which is then written back as the file; none when neither
// is there or sound. Problems go to `messages`.
template <class T, class Parse, class Encode>
std::optional<T> LoadWithBackup(const std::filesystem::path& file, std::string_view what, Parse parse,
                                Encode encode, size_t maxBytes, const Messages& messages) {
  LoadedFile<T> main = LoadParsedFile<T>(file, parse, false, maxBytes);
  if (main.value) return std::move(main.value);
  LoadedFile<T> backup = LoadParsedFile<T>(BackupOf(file), parse, false, maxBytes);
  // Neither file exists, as before the first save: nothing is reported.
  if (main.missing && backup.missing) return std::nullopt;

  std::string line =
      std::string(what) + " " + (main.missing ? file.string() + " is missing" : main.problem);
  if (backup.value) {
    line += "; restored it from its backup " + BackupOf(file).string();
    try {
      // Encoding writes the current format, so a version-1 backup comes back as a version-2 file.
      // If the write fails, the value is still returned and the report says it holds for this run
      // only.
      ReplaceFileDurably(file, encode(*backup.value), BackupOf(file));
    } catch (const std::runtime_error& e) {
      line += std::string(" (for this run only: ") + e.what() + ")";
    }
  } else {
    line += backup.missing ? "; there is no backup" : "; the backup " + backup.problem;
  }
  messages.Line(line);
  return std::move(backup.value);
}

}  // namespace

// Without dots and slashes a name cannot lead out of the data directory. The explicit ranges keep
// the answer independent of the locale.
bool LocalServicesStore::IsValidSavedGameName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  for (char c : name) {
    const bool allowed =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!allowed) return false;
  }
  return true;
}

// Reading and writing both come through here, so a bad name throws std::invalid_argument from
// either; a read does not answer it with none.
std::filesystem::path LocalServicesStore::SavedGameFile(std::string_view name) const {
  if (!IsValidSavedGameName(name))
    throw std::invalid_argument("not a saved-game name: '" + std::string(name) + "'");
  return dataDir_ / (std::string(name) + ".savedgame");
}

std::optional<StoredSavedGame> LocalServicesStore::ReadSavedGame(std::string_view name) const {
  return LoadWithBackup<StoredSavedGame>(SavedGameFile(name), "saved game", DecodeSavedGame, EncodeSavedGame,
                                         kMaxSavedGameFileBytes, messages_);
}

void LocalServicesStore::WriteSavedGame(std::string_view name, const StoredSavedGame& game) const {
  const std::filesystem::path file = SavedGameFile(name);
  ReplaceFileDurably(file, EncodeSavedGame(game), BackupOf(file));
}

// Records that were never written and records beyond recovery both come back empty; only the
// second case leaves a line on the messages.
ServiceRecords LocalServicesStore::ReadRecords() const {
  return LoadWithBackup<ServiceRecords>(RecordsFile(), "game-services records", DecodeRecords, EncodeRecords,
                                        kMaxRecordsFileBytes, messages_)
      .value_or(ServiceRecords{});
}

void LocalServicesStore::WriteRecords(const ServiceRecords& records) const {
  ReplaceFileDurably(RecordsFile(), EncodeRecords(records), BackupOf(RecordsFile()));
}

std::string LocalServicesStore::EncodeSavedGame(const StoredSavedGame& game) {
  std::string out(kSavedGameMagic);
  out += "played-ms " + std::to_string(game.playedTime.count()) + "\n";
  // Lengths are in bytes and come before the content, so a description may contain newlines: "Hi"
  // is written as "description 2\nHi\n".
  out += "description " + std::to_string(game.description.size()) + "\n" + game.description + "\n";
  out += "data " + std::to_string(game.data.size()) + "\n";
  out.append(game.data.begin(), game.data.end());
  // Ends the data with a newline whatever its last byte is, as Sealed needs.
  out += "\n";
  return Sealed(std::move(out));
}

std::variant<StoredSavedGame, std::string> LocalServicesStore::DecodeSavedGame(std::string_view text) {
  const bool sealed = text.substr(0, kSavedGameMagic.size()) == kSavedGameMagic;
  if (!sealed && text.substr(0, kSavedGameMagicV1.size()) != kSavedGameMagicV1)
    return std::string("not a saved-game file of this version");
  if (sealed) {
    auto body = Unsealed(text);
    if (auto* why = std::get_if<std::string>(&body)) return std::move(*why);
    // The view points into the caller's text, not into `body`, so it outlives this block.
    text = std::get<std::string_view>(body);
  }
  LineReader in(text);
  // The header was compared above; this only steps over it.
  in.Expect(sealed ? kSavedGameMagic : kSavedGameMagicV1);
  StoredSavedGame game;
  const auto played = KeyedNumber<int64_t>(in, "played-ms");
  if (!played || *played < 0) return std::string("bad played-ms line");
  game.playedTime = std::chrono::milliseconds(*played);
  const auto descriptionLength = KeyedNumber<size_t>(in, "description");
  // A bad length line leaves this empty too, so one check covers both.
  const auto description = descriptionLength ? in.Take(*descriptionLength) : std::nullopt;
  if (!description || !in.Expect("\n")) return std::string("bad description");
  game.description = std::string(*description);
  const auto dataLength = KeyedNumber<size_t>(in, "data");
  const auto data = dataLength ? in.Take(*dataLength) : std::nullopt;
  if (!data) return std::string("the data is cut short");
  // Version 1 has no newline after the data; there the data must reach exactly to the end of the
  // file.
  if (sealed && !in.Expect("\n")) return std::string("the data does not end where its length says");
  if (!in.AtEnd()) return std::string("bytes after the data");
  game.data.assign(data->begin(), data->end());
  return game;
}

std::string LocalServicesStore::EncodeRecords(const ServiceRecords& records) {
  std::string out(kRecordsMagic);
  for (const auto& [id, score] : records.bestScores)
    out += "score " + id + " " + std::to_string(score) + "\n";
  char percent[32];
  for (const auto& [id, value] : records.achievementPercent) {
    // 17 significant digits bring the same double back: 33.3 is written as 33.299999999999997.
    std::snprintf(percent, sizeof percent, "%.17g", value);
    out += "achievement " + id + " " + percent + "\n";
  }
  return Sealed(std::move(out));
}

std::variant<ServiceRecords, std::string> LocalServicesStore::DecodeRecords(std::string_view text) {
  const bool sealed = text.substr(0, kRecordsMagic.size()) == kRecordsMagic;
  if (!sealed && text.substr(0, kRecordsMagicV1.size()) != kRecordsMagicV1)
    return std::string("not a records file of this version");
  if (sealed) {
    auto body = Unsealed(text);
    if (auto* why = std::get_if<std::string>(&body)) return std::move(*why);
    text = std::get<std::string_view>(body);
  }
  LineReader in(text);
  in.Expect(sealed ? kRecordsMagic : kRecordsMagicV1);
  ServiceRecords records;
  for (int lineNumber = 2; !in.AtEnd(); ++lineNumber) {
    const auto line = in.Line();
    const std::string where = "line " + std::to_string(lineNumber);
    if (!line) return where + " does not end";
    const size_t first = line->find(' ');
    const size_t second = first == std::string_view::npos ? first : line->find(' ', first + 1);
    if (second == std::string_view::npos) return where + " is not 'kind id value'";
    const std::string_view kind = line->substr(0, first);
    // In "score lb1 1200" the spaces are at 5 and 9, which gives the three characters from index
    // 6, "lb1". Anything after the second space belongs to the value.
    const std::string id(line->substr(first + 1, second - first - 1));
    const std::string_view value = line->substr(second + 1);
    if (!IsValidId(id)) return where + " has an empty identifier";
    if (kind == "score") {
      const auto score = Number<int64_t>(value);
      if (!score) return where + " has a bad score";
      // If an identifier is repeated, its last line wins.
      records.bestScores[id] = *score;
    } else if (kind == "achievement") {
      const auto percent = Number<double>(value);
      // An infinity or NaN is refused even if it parses as a number.
      if (!percent || !std::isfinite(*percent)) return where + " has a bad progress";
      records.achievementPercent[id] = *percent;
    } else {
      return where + " is of unknown kind '" + std::string(kind) + "'";
    }
  }
  return records;
}

}  // namespace eng
