#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace scene {

// The TOML parser recurses for every level of nesting (dotted keys, table headers, arrays, inline
// tables), so a file nested deeply enough overflows the stack before it can be refused. Data files are
// therefore measured before they are parsed: their size and the deepest nesting any key or value
// reaches. Our files nest three levels at most.
inline constexpr size_t kMaxTomlBytes = 4u << 20;
inline constexpr size_t kMaxTomlDepth = 32;

struct TomlTooDeep {
  size_t line;  // 1-based, where the limit was passed
  std::string what;
};

// Why text must not be handed to the parser, or none. A scan of the bytes that knows strings,
// comments, keys and values; it never recurses.
std::optional<TomlTooDeep> CheckTomlBounds(std::string_view text, size_t maxBytes = kMaxTomlBytes,
                                           size_t maxDepth = kMaxTomlDepth);

}  // namespace scene
