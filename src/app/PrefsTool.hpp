#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>
#include <variant>

#include "platform/PrefStore.hpp"

namespace app {

// `orbalune prefs show`: the store as JSON (ints as integers, floats in their shortest exact text,
// texts as strings), keys in order.
std::string PrefsToJson(const eng::PrefStore& store);
int PrefsShow(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err);

// `orbalune prefs set KEY int|float|text VALUE`. A value that does not read as its type is a usage
// error (exit 2) and changes nothing.
int PrefsSet(const std::filesystem::path& dataDir, const std::string& key, const std::string& type,
             const std::string& value, std::ostream& err);

// The value as the store would hold it, or the reason it is refused.
std::variant<eng::PrefStore::Value, std::string> ParsePrefValue(const std::string& type,
                                                                const std::string& text);

}  // namespace app
