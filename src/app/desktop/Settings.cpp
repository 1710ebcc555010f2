/*
 * Turns the desktop settings into TOML text and back, and finds, loads and saves the file that
 * holds them. A load reads the bytes, has ParseSettings check them key by key through Reader, and
 * on trouble moves the file aside before anything is written in its place. A save formats the
 * whole struct anew, so a setting survives only if FormatSettings writes it and ParseSettings
 * reads it under the same key. SettingsError carries trouble from the parser to LoadSettings,
 * which answers it with a log line and the defaults.
 */
#include "app/desktop/Settings.hpp"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <vector>

#include "platform/DurableFile.hpp"
#include "platform/Languages.hpp"
#include "platform/ServicesMode.hpp"
#include "scene/TomlGuard.hpp"

namespace app::desktop {

namespace {

using scene::DesktopSettings;

// The file holds a few short lines.
constexpr size_t kMaxSettingsBytes = 64 * 1024;

// Reports a value that cannot be used: thrown, or (where `dropped` is given) noted and left out, so
// that the other values still apply.
class Reader {
 public:
  Reader(const toml::table& table, std::vector<std::string>* dropped) : table_(table), dropped_(dropped) {}

  const toml::node* Get(std::string_view key) const { return table_.get(key); }

  // False after a noted value; throws when nothing notes it.
  bool Bad(const toml::node& node, std::string_view key, std::string_view expected) const {
    std::string what = "line " + std::to_string(node.source().begin.line) + ": " + std::string(key) +
                       ": expected " + std::string(expected);
    if (dropped_ == nullptr) throw SettingsError(what);
    dropped_->push_back(std::move(what));
    return false;
  }

  // A missing key leaves `out` alone, so it keeps the default the caller put there. Bad may return
  // instead of throwing, hence the else: a refused value is not assigned either.
  void Flag(std::string_view key, bool& out) const {
    const toml::node* node = Get(key);
    if (!node) return;
    if (!node->is_boolean()) Bad(*node, key, "true or false");
    else out = node->as_boolean()->get();
  }

  // A whole number that passes `ok`; `expected` says which ones do.
  template <class Ok>
  void Number(std::string_view key, int& out, std::string_view expected, Ok ok) const {
    const toml::node* node = Get(key);
    if (!node) return;
    // The type is tested first because as_integer() is null for other nodes. The range is tested
    // on the 64-bit value, before the cast to int, so a huge number cannot wrap round into the
    // allowed range.
    if (!node->is_integer() || !ok(node->as_integer()->get())) Bad(*node, key, expected);
    else out = static_cast<int>(node->as_integer()->get());
  }

 private:
  // Held by reference: the table must outlive the reader.
  const toml::table& table_;
  // Null makes the first bad value throw.
  std::vector<std::string>* dropped_;
};

}  // namespace

std::optional<std::filesystem::path> SettingsFile() {
  // An empty variable fails the test below just as a relative path does, its first character being
  // the terminator, and HOME is tried next.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is invalid by the base-directory rules and is ignored.
  if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "orbalune" / "settings.toml";
  const char* home = std::getenv("HOME");
  // A relative HOME would put the settings under whatever directory the game was started in.
  if (home == nullptr || home[0] != '/') return std::nullopt;
  return std::filesystem::path(home) / ".config" / "orbalune" / "settings.toml";
}

// Strings go between the quotes unescaped, so the renderer, language, server address and hint
// names must hold no quote, backslash or line break if the text is to parse again.
std::string FormatSettings(const DesktopSettings& s) {
  std::ostringstream out;
  // A frame rate limit of 0 is written as the word "display", which ParseSettings turns back into
  // 0; a limit of 60 is written as the bare number.
  out << "# Orbalune's desktop settings (the game's progress lives in its data directory).\n"
      << "volume = " << s.volume << "                  # percent, 0 to 100\n"
      << "mute_when_unfocused = " << (s.muteWhenUnfocused ? "true" : "false") << "\n"
      << "fullscreen = " << (s.fullscreen ? "true" : "false") << "\n"
      << "interface_scale = " << s.interfaceScale
      << "        # percent of a 540 x 960 window: 100, 125 or 150\n"
      << "fewer_flashes = " << (s.fewerFlashes ? "true" : "false") << "\n"
      << "frame_rate_limit = " << (s.frameRateLimit > 0 ? std::to_string(s.frameRateLimit) : "\"display\"")
      << "   # frames a second at most: 30, 60 or \"display\" (its refresh rate)\n"
      << "unfocused_frame_rate = " << s.unfocusedFrameRate
      << "    # frames a second at most while another window has the focus, 1 to 240\n"
      << "renderer = \"" << s.renderer << "\"   # auto, accelerated or software\n"
      << "cloud = \"" << (s.cloudOnServer ? "server" : "this computer")
      << "\"   # the cloud save: \"this computer\" or \"server\" (cloud_server, after orbalune account signin)\n"
      << "cloud_server = \"" << s.cloudServer << "\"\n";
  // No line while no language is picked: DesktopSession::Attach takes an empty language as a
  // reason to ask.
  if (!s.language.empty()) out << "language = \"" << s.language << "\"         # ko (Korean) or en (English)\n";
  out << "offline_progress = " << (s.offlineProgress ? "true" : "false")
      << "   # the time away is played when the game starts again\n";
  out << "hints = " << (s.hints ? "true" : "false") << "   # the first minutes' hints\n";
  if (!s.hintsSeen.empty()) {
    out << "hints_seen = [";
    for (size_t i = 0; i < s.hintsSeen.size(); ++i) out << (i ? ", " : "") << '"' << s.hintsSeen[i] << '"';
    out << "]\n";
  }
  // Written only when set, so that an unset budget does not turn into a fixed one by being saved.
  if (s.catchUpBudget)
    out << "catch_up_budget = " << *s.catchUpBudget
        << "      # seconds of playing it exactly at most, the rest estimated; 1 to 600\n";
  return out.str();
}

DesktopSettings ParseSettings(std::string_view text, std::vector<std::string>* dropped) {
  // Runs before the parser sees the text. A broken bound throws even when `dropped` is given, as
  // it concerns the whole text and not one value.
  if (const auto bounds = scene::CheckTomlBounds(text, kMaxSettingsBytes))
    throw SettingsError("line " + std::to_string(bounds->line) + ": " + bounds->what);
  toml::table table;
  try {
    // The library's own exception is turned into SettingsError, the only type LoadSettings catches
    // around this call.
    table = toml::parse(text);
  } catch (const toml::parse_error& error) {
    throw SettingsError("line " + std::to_string(error.source().begin.line) + ": " +
                        std::string(error.description()));
  }
  const Reader r(table, dropped);
  // Starts with the defaults; each step below overwrites its field only with a value that passed.
  DesktopSettings s;
  r.Number("volume", s.volume, "a whole number from 0 to 100", [](int64_t v) { return v >= 0 && v <= 100; });
  r.Flag("mute_when_unfocused", s.muteWhenUnfocused);
  r.Flag("fullscreen", s.fullscreen);
  r.Number("interface_scale", s.interfaceScale, "100, 125 or 150", [](int64_t v) {
    return std::find(scene::kInterfaceScales.begin(), scene::kInterfaceScales.end(), v) !=
           scene::kInterfaceScales.end();
  });
  r.Flag("fewer_flashes", s.fewerFlashes);
  if (const toml::node* node = r.Get("frame_rate_limit")) {
    // `number` is read only after is_integer() has held, so it is never empty there; 60.0 and "60"
    // are both refused.
    const auto number = node->value<int64_t>();
    if (node->is_string() && node->as_string()->get() == "display") s.frameRateLimit = 0;
    else if (node->is_integer() && (*number == 30 || *number == 60)) s.frameRateLimit = static_cast<int>(*number);
    else r.Bad(*node, "frame_rate_limit", "30, 60 or \"display\"");
  }
  r.Number("unfocused_frame_rate", s.unfocusedFrameRate, "a whole number from 1 to 240",
           [](int64_t v) { return v >= 1 && v <= 240; });
  if (const toml::node* node = r.Get("renderer")) {
    const auto* name = node->as_string();
    // A node that is not a string gives a null `name`, which must be ruled out before name->get().
    if (!name || std::find(scene::kRenderers.begin(), scene::kRenderers.end(), name->get()) == scene::kRenderers.end())
      r.Bad(*node, "renderer", "\"auto\", \"accelerated\" or \"software\"");
    else s.renderer = name->get();
  }
  r.Flag("offline_progress", s.offlineProgress);
  if (const toml::node* node = r.Get("catch_up_budget")) {
    const std::optional<double> seconds = node->value<double>();
    // Whole numbers and fractions both pass, such as 30 or 2.5. The range is written as a negated
    // "inside" test so that TOML's nan, for which every comparison is false, is refused too.
    if (!seconds || !(*seconds >= 1 && *seconds <= 600)) r.Bad(*node, "catch_up_budget", "seconds from 1 to 600");
    else s.catchUpBudget = *seconds;
  }
  if (const toml::node* node = r.Get("cloud")) {
    const auto* where = node->as_string();
    if (!where || (where->get() != "this computer" && where->get() != "server"))
      r.Bad(*node, "cloud", "\"this computer\" or \"server\"");
    else s.cloudOnServer = where->get() == "server";
  }
  if (const toml::node* node = r.Get("cloud_server")) {
    const auto* url = node->as_string();
    // The normalized address is what gets stored, and so what the next save writes; a node that is
    // not a string ends up as nullopt and is refused with the malformed ones.
    const std::optional<std::string> normal = url ? eng::NormalizeServerUrl(url->get()) : std::nullopt;
    if (!normal) r.Bad(*node, "cloud_server", "a server address, http://HOST:PORT or https://HOST[:PORT]");
    else s.cloudServer = *normal;
  }
  if (const toml::node* node = r.Get("language")) {
    const auto* name = node->as_string();
    if (!name || !eng::IsLanguage(name->get())) r.Bad(*node, "language", "\"ko\" or \"en\"");
    else s.language = name->get();
  }
  r.Flag("hints", s.hints);
  if (const toml::node* node = r.Get("hints_seen")) {
    const auto* names = node->as_array();
    // The list is taken whole or not at all: `known` stays false after the first entry that is not
    // a hint name, and the names gathered before it are discarded. An empty list is valid.
    bool known = names != nullptr;
    std::vector<std::string> seen;
    if (names != nullptr)
      for (const toml::node& name : *names) {
        const auto* word = name.as_string();
        known = known && word != nullptr && scene::IsHintName(word->get());
        if (known) seen.push_back(word->get());
      }
    if (!known) r.Bad(*node, "hints_seen", "a list of the hints' names");
    else s.hintsSeen = std::move(seen);
  }
  return s;
}

DesktopSettings LoadSettings(const std::filesystem::path& file, std::ostream& log) {
  const eng::FileContents contents = eng::ReadWholeFile(file, kMaxSettingsBytes);
  if (contents.status == eng::FileContents::Status::kMissing) return {};
  if (contents.status == eng::FileContents::Status::kUnreadable) {
    log << "orbalune: cannot read the settings " << file.string() << " (" << contents.error
        << "); using the default settings\n";
    return {};
  }
  try {
    // Thrown here to join the path of damaged files below: moved aside, logged, defaults returned.
    if (contents.status == eng::FileContents::Status::kTooLarge) throw SettingsError(contents.error);
    std::vector<std::string> dropped;
    // With `dropped` given, single bad values are collected, and only trouble with the text as a
    // whole throws.
    DesktopSettings settings = ParseSettings(contents.bytes, &dropped);
    if (dropped.empty()) return settings;
    // Only the values that cannot be used go: the file as written is kept aside, the rest rewritten.
    std::string kept;
    // A failed move must not cost the player the good values, so it is swallowed; `kept` then
    // stays empty and the log claims no copy. The move has to come before SaveSettings, which
    // writes to this same path.
    try {
      kept = "; kept the file as " + eng::MoveAside(file).filename().string();
    } catch (const std::exception&) {
    }
    std::string what;
    for (const std::string& value : dropped) what += (what.empty() ? "" : "; ") + value;
    log << "orbalune: the settings " << file.string() << " have a value that cannot be used (" << what
        << "); it takes its default" << kept << "; the other settings apply\n";
    // The result is not needed: a failed save logs its own line, and the settings read are used
    // either way.
    SaveSettings(file, settings, log);
    return settings;
  } catch (const SettingsError& error) {
    std::string kept;
    // An exception leaving this handler would escape LoadSettings, so the move has its own try.
    try {
      kept = "; kept it as " + eng::MoveAside(file).filename().string();
    } catch (const std::exception&) {
      // It stays where it is; only a change of a setting would replace it.
    }
    log << "orbalune: the settings " << file.string() << " are damaged (" << error.what() << ")" << kept
        << "; using the default settings\n";
    return {};
  }
}

bool SaveSettings(const std::filesystem::path& file, const DesktopSettings& settings, std::ostream& log) {
  try {
    // Failures become a log line and false, so a caller such as DesktopSession::Store can go on
    // without handling exceptions.
    eng::ReplaceFileDurably(file, FormatSettings(settings), {});
    return true;
  } catch (const std::exception& error) {
    log << "orbalune: the settings were not saved: " << error.what() << "\n";
    return false;
  }
}

bool KeepHintsSeen(const guide::HintNames& seen, std::vector<std::string>& kept) {
  bool added = false;
  for (const std::string& name : seen) {
    // Searches `kept` as it grows, so no name is added twice: [a] with a and b seen becomes [a, b]
    // and returns true, and the same call again returns false.
    if (std::find(kept.begin(), kept.end(), name) != kept.end()) continue;
    kept.push_back(name);
    added = true;
  }
  return added;
}

}  // namespace app::desktop
