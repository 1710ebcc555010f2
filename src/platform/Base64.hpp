#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Standard base64 with padding (RFC 4648 §4), as JSON bodies carry bytes.
std::string Base64Encode(std::span<const uint8_t> bytes);
// None when the text is not canonical base64 (wrong letters, length or padding).
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace eng
