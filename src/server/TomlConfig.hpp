#pragma once
#include <CLI/CLI.hpp>

namespace server {

// The server's config file (/etc/orbalune/services.toml) read as TOML for CLI11: each top-level key is
// a long flag's name (`rate-signin` or `rate_signin`), an array gives a repeated flag. Flags on the
// command line win; a key that is no flag, or a table, is an error that names it.
class TomlConfig : public CLI::Config {
 public:
  std::string to_config(const CLI::App*, bool, bool, std::string) const override { return {}; }
  std::vector<CLI::ConfigItem> from_config(std::istream& input) const override;
};

}  // namespace server
