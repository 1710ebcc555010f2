/*
 * Turns the desktop settings into a short TOML text and back, and moves that text to and from
 * disk. Loading reads the file under a size cap, parses it and checks it key by key over a default
 * DesktopSettings; whatever is wrong with the text becomes a SettingsError, which LoadSettings
 * answers with a log line and the defaults. Saving writes the whole struct afresh, so comments and
 * unknown keys added by hand do not survive it. FormatSettings and ParseSettings must agree on key
 * names and accepted values, or a saved file would count as damaged at the next start.
 */
#include "app/desktop/Settings.hpp"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <sstream>

#include "platform/DurableFile.hpp"
#include "platform/Languages.hpp"
#include "platform/ServicesMode.hpp"
#include "scene/TomlGuard.hpp"

namespace app::desktop {

namespace {

using scene::DesktopSettings;

// The file holds a few short lines.
constexpr size_t kMaxSettingsBytes = 64 * 1024;

// Must not return: callers go on to use the node as the type they have just tested for.
[[noreturn]] void Damaged(const toml::node& node, std::string_view key, std::string_view expected) {
  throw SettingsError("line " + std::to_string(node.source().begin.line) + ": " + std::string(key) +
                      ": expected " + std::string(expected));
}

// A missing key leaves `out` as it was, which is how the struct's default stands.
void ReadFlag(const toml::table& table, std::string_view key, bool& out) {
  const toml::node* node = table.get(key);
  if (!node) return;
  if (!node->is_boolean()) Damaged(*node, key, "true or false");
  out = node->as_boolean()->get();
}

// A whole number that passes `ok`; `expected` says which ones do.
template <class Ok>
void ReadNumber(const toml::table& table, std::string_view key, int& out, std::string_view expected, Ok ok) {
  const toml::node* node = table.get(key);
  if (!node) return;
  // The type test comes first because as_integer() is null for other nodes. `ok` sees the full
  // 64-bit value, so a volume of 4294967346 is refused here instead of wrapping to 50 in the cast
  // below.
  if (!node->is_integer() || !ok(node->as_integer()->get())) Damaged(*node, key, expected);
  out = static_cast<int>(node->as_integer()->get());
}

}  // namespace

std::optional<std::filesystem::path> SettingsFile() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is invalid by the base-directory rules and is ignored.
  if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "orbalune" / "settings.toml";
  const char* home = std::getenv("HOME");
  // A relative HOME would put the settings under whatever directory the game was started in.
  if (home == nullptr || home[0] != '/') return std::nullopt;
  return std::filesystem::path(home) / ".config" / "orbalune" / "settings.toml";
}

std::string FormatSettings(const DesktopSettings& s) {
  std::ostringstream out;
  // A frameRateLimit of 0 is written as the quoted word "display" and 60 as a bare number;
  // ParseSettings turns the word back into 0.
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
  // Left out until a language is chosen, so the next load finds it empty again and
  // DesktopSession::Attach can still ask.
  if (!s.language.empty()) out << "language = \"" << s.language << "\"         # ko (Korean) or en (English)\n";
  out << "offline_progress = " << (s.offlineProgress ? "true" : "false")
      << "   # the time away is played when the game starts again\n";
  if (s.catchUpBudget)
    out << "catch_up_budget = " << *s.catchUpBudget
        << "      # seconds of playing it exactly at most, the rest estimated; 1 to 600\n";
  return out.str();
}

DesktopSettings ParseSettings(std::string_view text) {
  // Comes before toml::parse, so text that breaks the bounds never reaches the parser.
  if (const auto bounds = scene::CheckTomlBounds(text, kMaxSettingsBytes))
    throw SettingsError("line " + std::to_string(bounds->line) + ": " + bounds->what);
  toml::table table;
  try {
    table = toml::parse(text);
  } catch (const toml::parse_error& error) {
    // Rethrown as SettingsError because that is the only type LoadSettings handles as a damaged
    // file.
    throw SettingsError("line " + std::to_string(error.source().begin.line) + ": " +
                        std::string(error.description()));
  }
  // Each key found overwrites one default. A throw part way discards `s`, so the caller never gets
  // half-read settings.
  DesktopSettings s;
  ReadNumber(table, "volume", s.volume, "a whole number from 0 to 100",
             [](int64_t v) { return v >= 0 && v <= 100; });
  ReadFlag(table, "mute_when_unfocused", s.muteWhenUnfocused);
  ReadFlag(table, "fullscreen", s.fullscreen);
  ReadNumber(table, "interface_scale", s.interfaceScale, "100, 125 or 150", [](int64_t v) {
    return std::find(scene::kInterfaceScales.begin(), scene::kInterfaceScales.end(), v) !=
           scene::kInterfaceScales.end();
  });
  ReadFlag(table, "fewer_flashes", s.fewerFlashes);
  if (const toml::node* node = table.get("frame_rate_limit")) {
    // Empty for a string, so it is dereferenced only after is_integer(). That test also turns away
    // 30.0, which value<int64_t>() would convert.
    const auto number = node->value<int64_t>();
    if (node->is_string() && node->as_string()->get() == "display") s.frameRateLimit = 0;
    else if (node->is_integer() && (*number == 30 || *number == 60)) s.frameRateLimit = static_cast<int>(*number);
    else Damaged(*node, "frame_rate_limit", "30, 60 or \"display\"");
  }
  ReadNumber(table, "unfocused_frame_rate", s.unfocusedFrameRate, "a whole number from 1 to 240",
             [](int64_t v) { return v >= 1 && v <= 240; });
  if (const toml::node* node = table.get("renderer")) {
    const auto* name = node->as_string();
    if (!name || std::find(scene::kRenderers.begin(), scene::kRenderers.end(), name->get()) == scene::kRenderers.end())
      Damaged(*node, "renderer", "\"auto\", \"accelerated\" or \"software\"");
    s.renderer = name->get();
  }
  ReadFlag(table, "offline_progress", s.offlineProgress);
  if (const toml::node* node = table.get("catch_up_budget")) {
    // Takes whole numbers as well as fractions: 5 and 2.5 both pass.
    const std::optional<double> seconds = node->value<double>();
    // The range is written as a negated "inside" test because TOML allows nan, for which both
    // comparisons are false; testing for "below 1 or above 600" would let it through.
    if (!seconds || !(*seconds >= 1 && *seconds <= 600)) Damaged(*node, "catch_up_budget", "seconds from 1 to 600");
    s.catchUpBudget = *seconds;
  }
  if (const toml::node* node = table.get("cloud")) {
    const auto* where = node->as_string();
    if (!where || (where->get() != "this computer" && where->get() != "server"))
      Damaged(*node, "cloud", "\"this computer\" or \"server\"");
    s.cloudOnServer = where->get() == "server";
  }
  if (const toml::node* node = table.get("cloud_server")) {
    const auto* url = node->as_string();
    // A value that is not a string and an address that is refused both end as nullopt and share
    // one message. The normalised form is kept, so the next save writes that and not the text as
    // typed.
    const std::optional<std::string> normal = url ? eng::NormalizeServerUrl(url->get()) : std::nullopt;
    if (!normal) Damaged(*node, "cloud_server", "a server address, http://HOST:PORT or https://HOST[:PORT]");
    s.cloudServer = *normal;
  }
  if (const toml::node* node = table.get("language")) {
    const auto* name = node->as_string();
    if (!name || !eng::IsLanguage(name->get())) Damaged(*node, "language", "\"ko\" or \"en\"");
    s.language = name->get();
  }
  return s;
}

DesktopSettings LoadSettings(const std::filesystem::path& file, std::ostream& log) {
  const eng::FileContents contents = eng::ReadWholeFile(file, kMaxSettingsBytes);
  if (contents.status == eng::FileContents::Status::kMissing) return {};
  // The file stays in place here, since a failed read does not show that its contents are damaged.
  if (contents.status == eng::FileContents::Status::kUnreadable) {
    log << "orbalune: cannot read the settings " << file.string() << " (" << contents.error
        << "); using the default settings\n";
    return {};
  }
  try {
    // Thrown inside the try so that an oversized file is moved aside and logged like any other
    // damaged one.
    if (contents.status == eng::FileContents::Status::kTooLarge) throw SettingsError(contents.error);
    return ParseSettings(contents.bytes);
  } catch (const SettingsError& error) {
    std::string kept;
    // A failed move must not stop the start: `kept` stays empty and the log line leaves that
    // clause out.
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

// Failures end here as a log line and false. DesktopSession::Store ignores the result, so the
// session goes on with the new settings and the next change tries to write them again.
bool SaveSettings(const std::filesystem::path& file, const DesktopSettings& settings, std::ostream& log) {
  try {
    eng::ReplaceFileDurably(file, FormatSettings(settings), {});
    return true;
  } catch (const std::exception& error) {
    log << "orbalune: the settings were not saved: " << error.what() << "\n";
    return false;
  }
}

}  // namespace app::desktop
