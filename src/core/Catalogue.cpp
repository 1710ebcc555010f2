/*
 * Turns gettext text into a sorted map of translations and answers lookups from it. Parse hands
 * the text to a PoReader, which gathers one entry over several lines; Close checks the gathered
 * entry, stores it and clears the state for the next. Storing and lookup build their keys alike,
 * so the two must change together. FillPlaces and PlacesOf work on any text and share PlaceAt to
 * recognise a numbered place.
 */
#include "core/Catalogue.hpp"

#include <algorithm>
#include <charconv>

#include "core/PrintableText.hpp"

namespace core {
namespace {

constexpr char kContextSeparator = '\x04';  // gettext's own joint of a context and an id

// An empty context gives the bare id, so an entry with an empty msgctxt and one with none share a
// key and clash as duplicates.
std::string Key(std::string_view id, std::string_view context) {
  if (context.empty()) return std::string(id);
  std::string key(context);
  key += kContextSeparator;
  key += id;
  return key;
}

// Reads one catalogue line at a time and keeps the entry being read.
class PoReader {
 public:
  PoReader(std::string_view text, std::string_view fileName) : text_(text), fileName_(fileName) {}

  // Returns the error for the caller to throw, and names whatever line_ holds at that moment.
  Catalogue::Error Fail(const std::string& what) const {
    return Catalogue::Error(std::string(fileName_) + ":" + std::to_string(line_) + ": " + what);
  }

  void Read(std::map<std::string, std::string, std::less<>>& out) {
    size_t at = 0;
    // With <=, empty text or text ending in a newline yields one last empty line, which Line
    // ignores; end + 1 then passes the size and stops the loop.
    while (at <= text_.size()) {
      const size_t end = std::min(text_.find('\n', at), text_.size());
      ++line_;
      Line(text_.substr(at, end - at), out);
      at = end + 1;
    }
    // No later line closes the last entry, so it is stored here.
    Close(out);
  }

 private:
  enum class Field { None, Context, Id, Text };

  void Line(std::string_view line, std::map<std::string, std::string, std::less<>>& out) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return;
    line.remove_prefix(first);
    if (line[0] == '#') {
      if (line.starts_with("#,")) {
        // Flags stand before their entry, so the previous one is closed first; otherwise it would
        // take this flag, and its own Close would then clear it.
        Close(out);
        fuzzy_ = line.find("fuzzy") != std::string_view::npos;
      }
      return;  // "#~" obsolete entries and every other comment
    }
    if (line[0] == '"') {
      if (field_ == Field::None) throw Fail("a quoted text outside msgctxt, msgid or msgstr");
      // A continuation line extends whichever field the last keyword opened.
      Target() += Quoted(line);
      return;
    }
    const size_t space = line.find_first_of(" \t");
    const std::string_view keyword = line.substr(0, space);
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : line.substr(line.find_first_not_of(" \t", space));
    if (keyword == "msgctxt") {
      if (hasId_) Close(out);
      if (hasContext_) throw Fail("a second msgctxt in one entry");
      field_ = Field::Context;
      hasContext_ = true;
    } else if (keyword == "msgid") {
      // After a msgctxt alone hasId_ is still false, so the entry stays open and keeps its
      // context.
      if (hasId_) Close(out);
      field_ = Field::Id;
      hasId_ = true;
      idLine_ = line_;
    } else if (keyword == "msgstr") {
      if (!hasId_ || hasText_) throw Fail("msgstr without its msgid");
      field_ = Field::Text;
      hasText_ = true;
    } else if (keyword.starts_with("msgid_plural") || keyword.starts_with("msgstr[")) {
      throw Fail("plural forms are not used by this game's texts: write one msgid and one msgstr");
    } else {
      throw Fail("unknown keyword \"" + PrintableText(keyword) + "\"");
    }
    if (rest.empty() || rest[0] != '"') throw Fail(std::string(keyword) + " needs a quoted text");
    Target() += Quoted(rest);
  }

  std::string& Target() {
    switch (field_) {
      case Field::Context: return context_;
      case Field::Id: return id_;
      default: return translation_;
    }
  }

  std::string Quoted(std::string_view quoted) const {
    if (quoted.size() < 2 || quoted.back() != '"') throw Fail("a text must end with a quote");
    std::string out;
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
      char c = quoted[i];
      if (c == '"') throw Fail("a quote inside a text must be written \\\"");
      if (c == '\\') {
        // The last byte is the closing quote, so a backslash just before it has nothing to escape:
        // in "a\" i is 2, the size is 4, and the text is refused.
        if (i + 2 >= quoted.size()) throw Fail("a text ends in a lone backslash");
        switch (quoted[++i]) {
          case 'n': c = '\n'; break;
          case 't': c = '\t'; break;
          case '"': c = '"'; break;
          case '\\': c = '\\'; break;
          default: throw Fail("unknown escape \\" + PrintableText(quoted.substr(i, 1)));
        }
      }
      out += c;
    }
    return out;
  }

  // Does no more than reset the state when nothing was gathered, so it can be called at any
  // boundary.
  void Close(std::map<std::string, std::string, std::less<>>& out) {
    if (hasContext_ || hasId_) {
      if (!hasId_ || !hasText_) {
        // idLine_ is 0 when only a msgctxt was seen; the error then names the current line.
        line_ = idLine_ ? idLine_ : line_;
        throw Fail("an entry needs a msgid and a msgstr");
      }
      // The header (empty id), untranslated and fuzzy entries show their id as it is.
      if (!id_.empty() && !translation_.empty() && !fuzzy_) {
        // emplace keeps the first translation and reports a repeat. Entries skipped by the test
        // above never reach the map, so their repeats go unnoticed.
        if (!out.emplace(Key(id_, context_), translation_).second) {
          line_ = idLine_;
          throw Fail("msgid \"" + PrintableText(id_) + "\" appears twice");
        }
      }
    }
    field_ = Field::None;
    hasContext_ = hasId_ = hasText_ = fuzzy_ = false;
    context_.clear();
    id_.clear();
    translation_.clear();
    idLine_ = 0;
  }

  std::string_view text_;
  std::string_view fileName_;
  int line_ = 0;
  int idLine_ = 0;
  Field field_ = Field::None;
  bool hasContext_ = false, hasId_ = false, hasText_ = false, fuzzy_ = false;
  std::string context_, id_, translation_;
};

}  // namespace

Catalogue Catalogue::Parse(std::string_view poText, std::string_view fileName) {
  Catalogue catalogue;
  PoReader(poText, fileName).Read(catalogue.entries_);
  return catalogue;
}

// The result views either the catalogue's own string or the caller's id, so both must outlive it.
// Without a context the map is searched by the view itself, with no string built.
std::string_view Catalogue::Lookup(std::string_view id, std::string_view context) const {
  const auto found = context.empty() ? entries_.find(id) : entries_.find(Key(id, context));
  return found == entries_.end() ? id : std::string_view(found->second);
}

bool Catalogue::Has(std::string_view id, std::string_view context) const {
  return context.empty() ? entries_.contains(id) : entries_.contains(Key(id, context));
}

namespace {

// The place number of "{N}" starting at `at`, and its length; -1 when none starts there.
std::pair<int, size_t> PlaceAt(std::string_view text, size_t at) {
  if (text[at] != '{') return {-1, 0};
  const size_t close = text.find('}', at);
  // Allows one or two characters between the braces: "{12}" has its close at distance 3, "{123}"
  // at 4 and is no place.
  if (close == std::string_view::npos || close == at + 1 || close - at > 3) return {-1, 0};
  int number = 0;
  const auto [end, error] = std::from_chars(text.data() + at + 1, text.data() + close, number);
  // The number must fill the braces, so "{1a}" is refused. "{-1}" does parse, but callers take a
  // negative number as no place.
  if (error != std::errc{} || end != text.data() + close) return {-1, 0};
  return {number, close - at + 1};
}

}  // namespace

std::string FillPlaces(std::string_view text, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto [number, length] = PlaceAt(text, i);
    if (number >= 0 && static_cast<size_t>(number) < args.size()) {
      out += args[number];
      // Skips the whole place in the source text; the inserted value is not scanned, so a "{0}"
      // inside an argument stays as it is.
      i += length;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::vector<int> PlacesOf(std::string_view text) {
  std::vector<int> places;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto [number, length] = PlaceAt(text, i);
    if (number >= 0) places.push_back(number);
  }
  std::sort(places.begin(), places.end());
  // unique drops only neighbouring repeats, hence the sort first: 1, 0, 1 becomes 0, 1, 1 and then
  // 0, 1.
  places.erase(std::unique(places.begin(), places.end()), places.end());
  return places;
}

}  // namespace core
