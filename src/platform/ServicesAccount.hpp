#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/ServicesMode.hpp"  // NormalizeServerUrl

namespace eng {

// The sign-in the game keeps for a services server: "services-account.json" in the data directory
// (owner-only, replaced durably), written by `orbalune account create|signin|join` and read when a
// session plays with --services URL.
struct ServicesAccount {
  std::string server;  // the server's address as given, without a trailing '/'
  std::string account;
  std::string token;
};

std::filesystem::path ServicesAccountFile(const std::filesystem::path& dataDir);
// None when there is no sign-in (or the file is damaged: it is then kept aside with a line on stderr).
std::optional<ServicesAccount> LoadServicesAccount(const std::filesystem::path& dataDir);
// Throws std::runtime_error when the disk refuses.
void StoreServicesAccount(const std::filesystem::path& dataDir, const ServicesAccount& account);
void ForgetServicesAccount(const std::filesystem::path& dataDir);

}  // namespace eng
