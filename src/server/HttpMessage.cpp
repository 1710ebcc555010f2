/*
 * Finds headers by name, reads query parameters and undoes percent-encoding. Requests and
 * responses share one case-blind comparison of header names. The query stays encoded until Param
 * has split it, so an encoded '&' or '=' inside a value is not taken for a separator.
 */
#include "server/HttpMessage.hpp"

#include <strings.h>

namespace server {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string HttpRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (SameName(key, name)) return value;
  return {};
}

std::optional<std::string> HttpRequest::Param(std::string_view key) const {
  std::string_view rest = query;
  while (!rest.empty()) {
    const size_t amp = rest.find('&');
    const std::string_view part = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    const size_t eq = part.find('=');
    const std::optional<std::string> name = PercentDecode(part.substr(0, eq), true);
    // A name that cannot be decoded is skipped, and the search goes on.
    if (!name || *name != key) continue;
    if (eq == std::string_view::npos) return std::string();
    // The first match decides: if its value cannot be decoded the answer is none, as for an absent
    // key, even when the name comes again later.
    return PercentDecode(part.substr(eq + 1), true);
  }
  return std::nullopt;
}

// Replaces the first match in place, keeping the old spelling of its name, or appends.
void HttpResponse::SetHeader(std::string name, std::string value) {
  for (auto& [key, old] : headers)
    if (SameName(key, name)) {
      old = std::move(value);
      return;
    }
  headers.emplace_back(std::move(name), std::move(value));
}

bool HttpResponse::HasHeader(std::string_view name) const {
  for (const auto& header : headers)
    if (SameName(header.first, name)) return true;
  return false;
}

std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+' && plusIsSpace) {
      out += ' ';
    } else if (c == '%') {
      // Both digits must lie within the text: for "%4", i + 2 and the size are both 2, so the
      // answer is none.
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace server
