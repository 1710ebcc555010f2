#pragma once
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "guide/Hints.hpp"
#include "scene/SettingsPanel.hpp"

namespace app::desktop {

// The desktop settings file, apart from the game's store: $XDG_CONFIG_HOME/orbalune/settings.toml (when
// XDG_CONFIG_HOME is an absolute path), else ~/.config/orbalune/settings.toml; nullopt without HOME.
std::optional<std::filesystem::path> SettingsFile();

// A settings text that cannot be read; the message says where ("line 3: volume: ...").
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string FormatSettings(const scene::DesktopSettings& settings);
// Keys left out keep their defaults and unknown keys are ignored (files of other versions); a value of
// the wrong type or out of range throws SettingsError, or where `dropped` is given keeps its default and
// is named there ("line 3: volume: expected ..."). Text that is not TOML always throws.
scene::DesktopSettings ParseSettings(std::string_view text, std::vector<std::string>* dropped = nullptr);

// A missing file gives the defaults. A damaged one gives the defaults too, with one line on `log`, and
// is kept aside (settings.toml.damaged-N) so that saving never overwrites what someone wrote by hand.
// A value that cannot be used (volume = 150) takes its default alone: one line names it, the file is
// kept aside and written again with every other value as it was.
scene::DesktopSettings LoadSettings(const std::filesystem::path& file, std::ostream& log);
// Writes a new owner-only file and renames it over the old one, so the file is always whole. False
// after one line on `log` when the disk refuses.
bool SaveSettings(const std::filesystem::path& file, const scene::DesktopSettings& settings,
                  std::ostream& log);

// The hints the guide has seen added to those the settings keep (after them, so the file's order
// stays): whether any was new.
bool KeepHintsSeen(const guide::HintNames& seen, std::vector<std::string>& kept);

}  // namespace app::desktop
