#pragma once
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The game's texts in one language, read from a gettext catalogue (.po). The game's own words are
// Korean: a text's id is its Korean form, with numbered places for values ("- 자금 : {0}원"), and a
// translation orders those places as its language needs ("- Funds: {0} won"). Korean itself needs no
// catalogue: an empty one shows every id as it is.
class Catalogue {
 public:
  // An unreadable catalogue: "FILE:LINE: what is wrong".
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  Catalogue() = default;
  // Reads the text of a .po file. Entries marked fuzzy and entries with an empty translation are left
  // out (their ids show as they are), as gettext does. Throws Error.
  static Catalogue Parse(std::string_view poText, std::string_view fileName);

  // The translation of `id` (in `context` when given), else `id` itself.
  std::string_view Lookup(std::string_view id, std::string_view context = {}) const;
  bool Has(std::string_view id, std::string_view context = {}) const;
  size_t size() const { return entries_.size(); }

  // Every id with its translation, in id order (context-qualified ids as "context\x04id").
  const std::map<std::string, std::string, std::less<>>& entries() const { return entries_; }

 private:
  std::map<std::string, std::string, std::less<>> entries_;
};

// Fills the numbered places of a text: "{0}" takes args[0], and so on. A place without a value, or a
// brace that opens no place, stays as written.
std::string FillPlaces(std::string_view text, const std::vector<std::string>& args);

// The numbered places a text uses, in ascending order without repeats ("{1} of {0}" → 0, 1).
std::vector<int> PlacesOf(std::string_view text);

}  // namespace core
