/*
 * Runs the three save commands: printing a record as JSON, copying its stored bytes out to a file,
 * and storing a file's bytes as the saved game. RunSaveCommand has ParseCommand turn the words
 * into a Command, and the handler it picks writes its result to out, its reason for failing to
 * err, and returns the exit status. Show and Import read a FILE through RecordBytesOfFile and act
 * only on what DecodeSaveEntry accepts, while Export copies the data undecoded. Import alone
 * changes the store, so it alone takes the directory lock.
 */
#include "services/SaveTools.hpp"

#include <charconv>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "platform/DirectoryLock.hpp"
#include "platform/DurableFile.hpp"
#include "platform/LocalServicesStore.hpp"
#include "platform/Os.hpp"
#include "services/CloudSaving.hpp"
#include "services/SaveEntryCodec.hpp"
#include "core/CharConv.hpp"

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: orbalune save show [FILE | --data-dir DIR]\n"
    "       orbalune save export FILE [--data-dir DIR]\n"
    "       orbalune save import FILE [--data-dir DIR]\n";

template <class T>
std::string NumberText(T value) {
  char text[32];
  const auto result = core::ToChars(text, text + sizeof text, value);
  // result.ptr is the end of what was written, so the string is cut there and takes nothing of the
  // unset rest of the buffer.
  return std::string(text, result.ptr);
}

template <class T>
std::string ValueJson(const T& value) {
  // The branch is chosen at compile time because a number has no size() or elements. Anything else
  // is treated as an optional list: absent gives null, present but empty gives [], and 1 and 2
  // give [1, 2].
  if constexpr (std::is_arithmetic_v<T>) {
    return NumberText(value);
  } else {
    if (!value) return "null";
    std::string list = "[";
    for (size_t i = 0; i < value->size(); ++i) list += (i ? ", " : "") + NumberText((*value)[i]);
    return list + "]";
  }
}

// A parsed command line. ParseCommand lets file stay empty for show only, and Export and Import
// rely on that when they dereference it unchecked.
struct Command {
  std::string name;
  std::optional<std::filesystem::path> file;
  std::filesystem::path dataDir;
};

// The command, or the reason the words are not one.
std::variant<Command, std::string> ParseCommand(const std::vector<std::string>& args,
                                                const std::filesystem::path& dataDir) {
  if (args.empty()) return std::string("a save command is needed");
  Command command{args[0], std::nullopt, dataDir};
  if (command.name != "show" && command.name != "export" && command.name != "import")
    return "unknown save command '" + command.name + "'";
  bool dataDirGiven = false;
  // FILE and --data-dir may come in either order, and a repeated --data-dir replaces the earlier
  // one. A second FILE, an empty word or an unknown word starting with '-' ends in the
  // "unexpected" answer, so a file named -x has to be given as ./-x.
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--data-dir") {
      if (i + 1 == args.size()) return std::string("--data-dir needs a directory");
      // Stepping i here consumes the directory, which the next round would otherwise take for the
      // FILE.
      command.dataDir = args[++i];
      dataDirGiven = true;
    } else if (!command.file && !args[i].empty() && args[i][0] != '-') {
      command.file = args[i];
    } else {
      return "unexpected '" + args[i] + "'";
    }
  }
  if (command.name != "show" && !command.file) return command.name + " needs a FILE";
  // show reads from a single source, so naming two is a usage error. For export and import the two
  // words mean different things and may stand together.
  if (command.name == "show" && command.file && dataDirGiven)
    return std::string("show takes a FILE or --data-dir, not both");
  return command;
}

// The record bytes of a file: its content, or the data of a saved-game file.
std::variant<std::vector<uint8_t>, std::string> RecordBytesOfFile(const std::filesystem::path& file) {
  // The limit is that of a saved-game file, the larger of the two forms accepted here, as it wraps
  // the record's data.
  const eng::FileContents contents = eng::ReadWholeFile(file, eng::LocalServicesStore::kMaxSavedGameFileBytes);
  if (contents.status == eng::FileContents::Status::kTooLarge)
    return file.string() + " is not a saved game: " + contents.error;
  if (contents.status != eng::FileContents::Status::kRead)
    return file.string() + " cannot be read: " + contents.error;
  // The container form is tried first. Bytes that do not decode as one are handed on whole as a
  // bare record, so this function does not judge them; DecodeSaveEntry does that in the callers.
  const auto container = eng::LocalServicesStore::DecodeSavedGame(contents.bytes);
  if (const auto* game = std::get_if<eng::StoredSavedGame>(&container)) return game->data;
  return std::vector<uint8_t>(contents.bytes.begin(), contents.bytes.end());
}

std::string SavedGameName() {
  return std::string(CloudSaving::kSavedGameName);
}

int Show(const Command& command, std::ostream& out, std::ostream& err) {
  std::vector<uint8_t> bytes;
  std::string source;
  if (command.file) {
    auto read = RecordBytesOfFile(*command.file);
    if (const auto* problem = std::get_if<std::string>(&read)) {
      err << "orbalune: " << *problem << "\n";
      return kFailed;
    }
    bytes = std::get<std::vector<uint8_t>>(std::move(read));
    source = command.file->string();
  } else {
    const eng::LocalServicesStore store(command.dataDir);
    const auto game = store.ReadSavedGame(SavedGameName());
    if (!game) {
      err << "orbalune: there is no saved game in " << command.dataDir.string()
          << " (save to the cloud in the game first)\n";
      return kFailed;
    }
    bytes = game->data;
    source = store.SavedGameFile(SavedGameName()).string();
  }
  // No list for adjustments is passed, so a clamped value is printed as clamped without a note: a
  // stored BurnTime of 500 shows as 120.
  const SaveEntryDecoded decoded = DecodeSaveEntry(bytes);
  if (const auto* refused = std::get_if<SaveEntryRefused>(&decoded)) {
    err << "orbalune: " << source << " is not a saved game this version can read: " << refused->reason
        << "\n";
    return kFailed;
  }
  out << SaveEntryToJson(std::get<SaveEntry>(decoded)) << "\n";
  return kDone;
}

int Export(const Command& command, std::ostream& out, std::ostream& err) {
  const eng::LocalServicesStore store(command.dataDir);
  const auto game = store.ReadSavedGame(SavedGameName());
  if (!game) {
    err << "orbalune: there is no saved game in " << command.dataDir.string() << " to export\n";
    return kFailed;
  }
  // Binary mode keeps the bytes as stored on platforms that would otherwise translate line ends.
  std::ofstream file(*command.file, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(game->data.data()),
             static_cast<std::streamsize>(game->data.size()));
  // Closing flushes the buffered bytes, so a full disk may show up only here. The test below has
  // to follow it, and it also catches a failed open or write, since those leave the stream in a
  // failed state.
  file.close();
  if (!file) {
    err << "orbalune: cannot write " << command.file->string() << "\n";
    return kFailed;
  }
  out << "exported " << game->data.size() << " bytes to " << command.file->string() << "\n";
  return kDone;
}

int Import(const Command& command, std::ostream& out, std::ostream& err) {
  // A running game keeps the saved game in its data directory and could overwrite the import at once.
  try {
    // The directory is made before the lock is taken on it, so an import also works where no game
    // has run yet.
    eng::CreatePrivateDirectories(command.dataDir);
  } catch (const eng::WriteError& e) {
    err << "orbalune: save import: " << e.what() << "\n";
    return kFailed;
  }
  // The lock must stay in this variable until the function returns: it has to cover the write at
  // the end, not just the check here.
  auto lock = eng::DirectoryLock::Take(command.dataDir, "save import");
  if (const auto* why = std::get_if<std::string>(&lock)) {
    err << "orbalune: save import: " << *why << "; close the game first (the saved game is unchanged)\n";
    return kFailed;
  }
  auto read = RecordBytesOfFile(*command.file);
  if (const auto* problem = std::get_if<std::string>(&read)) {
    err << "orbalune: " << *problem << "\n";
    return kFailed;
  }
  // These stay the bytes as read. When no value needs adjusting they are stored unchanged, without
  // a round trip through the encoder.
  std::vector<uint8_t> bytes = std::get<std::vector<uint8_t>>(std::move(read));
  std::vector<std::string> adjusted;
  const SaveEntryDecoded decoded = DecodeSaveEntry(bytes, &adjusted);
  if (const auto* refused = std::get_if<SaveEntryRefused>(&decoded)) {
    err << "orbalune: " << command.file->string()
        << " was refused, the saved game is unchanged: " << refused->reason << "\n";
    return kFailed;
  }
  if (!adjusted.empty()) {
    // What is stored is what the game could have written: the record with its values in range.
    std::string line;
    for (const std::string& note : adjusted) line += (line.empty() ? "" : "; ") + note;
    err << "orbalune: " << command.file->string() << ": values cut to their ranges: " << line << "\n";
    // The bytes read still hold the values out of range, so the decoded entry, which has the
    // clamped ones, is encoded afresh.
    bytes = EncodeSaveEntry(std::get<SaveEntry>(decoded));
  }
  const eng::LocalServicesStore store(command.dataDir);
  const auto now = std::chrono::system_clock::now();
  // The time of day goes from seconds to whole milliseconds, with the fraction dropped: 3600.5 s
  // becomes 3600500 ms. bytes is moved from here and must not be used afterwards.
  const eng::StoredSavedGame game{
      std::chrono::milliseconds(static_cast<int64_t>(eng::LocalTimeOfDaySeconds(now) * 1000.0)),
      "Imported at " + eng::LocalDateTimeText(now), std::move(bytes)};
  try {
    store.WriteSavedGame(SavedGameName(), game);
  } catch (const std::runtime_error& e) {
    err << "orbalune: " << e.what() << "\n";
    return kFailed;
  }
  out << "imported " << command.file->string() << " as the saved game "
      << store.SavedGameFile(SavedGameName()).string() << "; load it from the cloud in the game\n";
  return kDone;
}

}  // namespace

std::string SaveEntryToJson(const SaveEntry& entry) {
  std::string json = "{";
  bool first = true;
  // The callback is generic because the members have different types, and ValueJson picks the form
  // for each. The separator goes in front of a member, so `first` keeps the comma away from the
  // first one and none trails the last.
  VisitSaveEntryMembers(entry, [&](std::string_view name, const auto& value) {
    json += first ? "\n  \"" : ",\n  \"";
    json += std::string(name) + "\": " + ValueJson(value);
    first = false;
  });
  return json + "\n}";
}

int RunSaveCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                   std::ostream& out, std::ostream& err) {
  const auto parsed = ParseCommand(args, dataDir);
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    err << "orbalune: " << *problem << "\n" << kUsageText;
    return kUsage;
  }
  const Command& command = std::get<Command>(parsed);
  if (command.name == "show") return Show(command, out, err);
  if (command.name == "export") return Export(command, out, err);
  // ParseCommand lets through three names only, so what remains is import. A name added there
  // needs its own line above, or it would run an import.
  return Import(command, out, err);
}
