#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace server {

inline constexpr size_t kMinPasswordCharacters = 8;

// Why a new password would be easy to guess (for the player to read), or none when it is fine: fewer
// than 8 characters, fewer than 4 different ones, the account's name in it, or one of the passwords
// tried first by whoever guesses (CommonPasswords.cpp, compared without case).
std::optional<std::string> PasswordProblem(std::string_view password, std::string_view accountName);

bool IsCommonPassword(std::string_view password);

}  // namespace server
