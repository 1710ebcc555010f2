/*
 * Turns a flat TOML file into CLI11 config items, with values as text for CLI11 to convert. Faults
 * in the file leave as CLI::ConversionError.
 */
#include "server/TomlConfig.hpp"

#include <algorithm>
#include <sstream>
#include <toml++/toml.h>

namespace server {
namespace {

std::string Text(const toml::node& node, const std::string& key) {
  if (const auto* s = node.as_string()) return s->get();
  if (const auto* i = node.as_integer()) return std::to_string(i->get());
  if (const auto* b = node.as_boolean()) return b->get() ? "true" : "false";
  if (const auto* f = node.as_floating_point()) {
    // A stream writes 0.5 as "0.5", where std::to_string would give "0.500000".
    std::ostringstream text;
    text << f->get();
    return text.str();
  }
  throw CLI::ConversionError(key + ": expected a text, a number or true/false");
}

}  // namespace

std::vector<CLI::ConfigItem> TomlConfig::from_config(std::istream& input) const {
  toml::table table;
  try {
    table = toml::parse(input);
  } catch (const toml::parse_error& e) {
    std::ostringstream where;
    where << e.description() << " (line " << e.source().begin.line << ")";
    throw CLI::ConversionError("the config file is not TOML: " + where.str());
  }
  std::vector<CLI::ConfigItem> items;
  for (const auto& [name, node] : table) {
    std::string key(name.str());
    // Done before the checks, so errors show the key in its flag spelling: `rate_signin` is
    // reported as `rate-signin`.
    std::replace(key.begin(), key.end(), '_', '-');
    if (node.is_table()) throw CLI::ConversionError(key + ": the config file has no sections");
    CLI::ConfigItem item;
    item.name = key;
    // An array gives one input per element, and an empty one gives none. An array inside an array
    // is refused by Text.
    if (const auto* array = node.as_array())
      for (const toml::node& element : *array) item.inputs.push_back(Text(element, key));
    else
      item.inputs.push_back(Text(node, key));
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace server
