/*
 * Tests a password against one rule after another and returns the message of the first it breaks,
 * so their order decides what the player reads.
 */
#include "server/PasswordPolicy.hpp"

#include <set>

#include "server/Store.hpp"
#include "server/TextRules.hpp"

namespace server {

std::optional<std::string> PasswordProblem(std::string_view password, std::string_view accountName) {
  if (CountCharacters(password) < kMinPasswordCharacters) return "a password has at least 8 characters";
  std::set<std::string_view> different;
  for (size_t i = 0; i < password.size();) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the two bytes of "é" count as one.
    size_t length = 1;
    while (i + length < password.size() && (static_cast<unsigned char>(password[i + length]) & 0xc0) == 0x80) ++length;
    different.insert(password.substr(i, length));
    i += length;
  }
  if (different.size() < 4) return "a password needs at least 4 different characters";
  // An empty name would be found in every password, so it is ruled out first.
  if (!accountName.empty() && Store::NameKey(password).find(Store::NameKey(accountName)) != std::string::npos)
    return "a password must not contain the account's name";
  if (IsCommonPassword(password)) return "that password is one of the first that anyone guesses: choose another";
  return std::nullopt;
}

}  // namespace server
