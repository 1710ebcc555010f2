/*
 * Keeps the services sign-in as one JSON object of three strings, at a path that loading, storing
 * and forgetting all share. Loading checks the shape before giving out a value, and storing writes
 * the same three keys that the loader requires.
 */
#include "platform/ServicesAccount.hpp"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>
#include <variant>

#include "platform/DurableFile.hpp"

namespace eng {

std::filesystem::path ServicesAccountFile(const std::filesystem::path& dataDir) {
  return dataDir / "services-account.json";
}

std::optional<ServicesAccount> LoadServicesAccount(const std::filesystem::path& dataDir) {
  auto parse = [](const std::string& bytes) -> std::variant<ServicesAccount, std::string> {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // line turns into a problem text.
    const nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::string("not JSON");
    ServicesAccount a;
    // Each key is paired with the field it fills. The first one that is missing or not a string
    // ends the parse, for example with "no token"; other keys in the file are ignored.
    for (auto [key, field] : {std::pair{"server", &a.server}, {"account", &a.account}, {"token", &a.token}}) {
      const auto it = j.find(key);
      if (it == j.end() || !it->is_string()) return std::string("no ") + key;
      *field = it->get<std::string>();
    }
    return a;
  };
  LoadedFile<ServicesAccount> loaded = LoadParsedFile<ServicesAccount>(ServicesAccountFile(dataDir), parse);
  if (!loaded.problem.empty()) std::fprintf(stderr, "orbalune: services sign-in: %s\n", loaded.problem.c_str());
  return loaded.value;
}

void StoreServicesAccount(const std::filesystem::path& dataDir, const ServicesAccount& account) {
  const nlohmann::json j = {{"server", account.server}, {"account", account.account}, {"token", account.token}};
  ReplaceFileDurably(ServicesAccountFile(dataDir), j.dump(2) + "\n", {});
}

void ForgetServicesAccount(const std::filesystem::path& dataDir) {
  std::error_code ignored;
  // The error_code overload reports failure without throwing, and a file that does not exist is no
  // error to it.
  std::filesystem::remove(ServicesAccountFile(dataDir), ignored);
}

}  // namespace eng
