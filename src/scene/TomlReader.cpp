/*
 * Reads typed values out of a parsed TOML table and throws a SceneDataError naming the source,
 * line and key path at the first value that does not fit. A getter fetches its node through Need,
 * which also notes the key as read, then checks the type and after that the range. Nested tables
 * get readers of their own that share the source name and digest but keep their own list of read
 * keys. Finish compares that list with the table, so it has to run after the last getter, once for
 * each reader.
 */
#include "scene/TomlReader.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/PrintableText.hpp"
#include "scene/SceneData.hpp"
#include "core/CharConv.hpp"

namespace scene {

namespace {

const char* TypeName(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::string:
      return "text";
    case toml::node_type::integer:
      return "a whole number";
    case toml::node_type::floating_point:
      return "a decimal number";
    case toml::node_type::boolean:
      return "true/false";
    case toml::node_type::array:
      return "an array";
    case toml::node_type::table:
      return "a table";
    // The kinds left over for a parsed value are TOML's date, time and date-time.
    default:
      return "a date or time";
  }
}

const char* CheckText(Check check) {
  switch (check) {
    case Check::Positive:
      return "must be above 0";
    case Check::NonNegative:
      return "must be 0 or more";
    case Check::Unit:
      return "must lie in 0..1";
    // The limit is spelt out in this text, while Passes compares with core::kMaxPoolSize: a change
    // to the constant has to be repeated here.
    case Check::PoolSize:
      return "must lie in 0..100000 (every copy is made at start)";
    case Check::WebAddress:
      return "must be a web address starting with https://";
    case Check::Any:
    case Check::AtLeast:  // IntAtLeast words its own
      break;
  }
  return "";
}

bool Passes(double value, Check check) {
  switch (check) {
    case Check::Positive:
      return value > 0;
    case Check::NonNegative:
      return value >= 0;
    case Check::Unit:
      return value >= 0 && value <= 1;
    case Check::PoolSize:
      return value >= 0 && value <= core::kMaxPoolSize;
    // These three pass any number here, so a getter given one of them does no range check through
    // this function.
    case Check::Any:
    case Check::AtLeast:     // IntAtLeast checks its bound
    case Check::WebAddress:  // a check of text
      break;
  }
  return true;
}

// For messages only: a number that cannot be written into the buffer shows as "?" instead of
// hiding the real complaint behind a second failure.
std::string NumberText(double value) {
  char buffer[32];
  auto [end, ec] = core::ToChars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string Indexed(const std::string& name, size_t index) {
  return name + "[" + std::to_string(index) + "]";
}

}  // namespace

// Table and source are kept as pointers, not copied: both must outlive this reader and the readers
// made from it. The digest may be null.
TableReader::TableReader(const toml::table& table, std::string path, const std::string& source, core::Fnv1a* digest)
    : table_(&table), path_(std::move(path)), source_(&source), digest_(digest) {}

// Without a digest this does nothing, so callers need not ask whether one was given.
void TableReader::Digest(const void* bytes, size_t size) {
  if (digest_ == nullptr) return;
  digest_->Add(bytes, size);
}

// The full dotted path for messages: "speed" in the table "ship" gives "ship.speed", and at the
// top of the file just "speed".
std::string TableReader::Name(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

// Does not return: the getters rely on the throw and use their pointers right after a check
// without a branch of their own. A null node, as for a missing key, reports the line where the
// table begins.
void TableReader::FailAt(const toml::node* node, const std::string& name, const std::string& what) const {
  uint32_t line = node != nullptr ? node->source().begin.line : table_->source().begin.line;
  if (line == 0) line = 1;
  // Key names are the file's own bytes (a quoted key may hold anything): control bytes come out escaped.
  throw SceneDataError(*source_ + ":" + std::to_string(line) + ": " + core::PrintableText(name + ": " + what));
}

void TableReader::Fail(std::string_view key, const std::string& what) const {
  FailAt(table_->get(key), Name(key), what);
}

const toml::node& TableReader::Need(std::string_view key) {
  // Noted before the lookup, so each key a getter asks for counts as known to Finish.
  read_.emplace(key);
  const toml::node* node = table_->get(key);
  if (node == nullptr) {
    std::string where = path_.empty() ? "at the top of the file" : "to the [" + path_ + "] table";
    FailAt(nullptr, Name(key), "missing (add it " + where + ")");
  }
  return *node;
}

// Takes whole and decimal numbers alike, so 2 and 2.0 both read as 2.0. The name comes from the
// caller, because array entries carry an index such as "sizes[3]".
double TableReader::Number(const toml::node& node, const std::string& name, Check check) const {
  double value = 0;
  if (auto* i = node.as_integer())
    value = static_cast<double>(i->get());
  else if (auto* f = node.as_floating_point())
    value = f->get();
  else
    FailAt(&node, name, std::string("expected a number, found ") + TypeName(node));
  // TOML allows inf and nan as decimals, and Check::Any would let both through.
  if (!std::isfinite(value)) FailAt(&node, name, "must be a finite number");
  if (!Passes(value, check))
    FailAt(&node, name, std::string(CheckText(check)) + " (found " + NumberText(value) + ")");
  return value;
}

double TableReader::Double(std::string_view key, Check check) {
  return Number(Need(key), Name(key), check);
}

float TableReader::Float(std::string_view key, Check check) {
  const toml::node& node = Need(key);
  double value = Number(node, Name(key), check);
  // Tested before the cast, as converting a double beyond float's range is undefined: 1e39 is
  // refused, since a float ends near 3.4e38.
  if (std::fabs(value) > std::numeric_limits<float>::max())
    FailAt(&node, Name(key), "too large for single precision");
  return static_cast<float>(value);
}

// Only TOML integers are taken: 3.0 is a decimal and is refused, not rounded.
int32_t TableReader::Int(std::string_view key, Check check) {
  const toml::node& node = Need(key);
  auto* i = node.as_integer();
  if (i == nullptr) FailAt(&node, Name(key), std::string("expected a whole number, found ") + TypeName(node));
  int64_t value = i->get();
  // TOML integers hold 64 bits. Once the value is known to fit 32, its conversion to double for
  // the range check is exact.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    FailAt(&node, Name(key), "does not fit a 32-bit integer");
  if (!Passes(static_cast<double>(value), check))
    FailAt(&node, Name(key), std::string(CheckText(check)) + " (found " + std::to_string(value) + ")");
  return static_cast<int32_t>(value);
}

// For a bound known only at run time, which the fixed checks cannot express. The reason, when
// given, is added after a comma.
int32_t TableReader::IntAtLeast(std::string_view key, double least, std::string_view why) {
  const int32_t value = Int(key);
  if (value < least)
    Fail(key, "must be " + NumberText(least) + " or later" + (why.empty() ? "" : ", " + std::string(why)));
  return value;
}

// Looks the key up without noting it as read. It has to be called before Finish, which would
// otherwise report the leftover key as merely unknown.
void TableReader::Retired(std::string_view key, std::string_view why) {
  if (table_->get(key) != nullptr) Fail(key, "no longer read (" + std::string(why) + "): remove it");
}

// Called before the new key is read, this names the old spelling; otherwise Need would first
// report the new key as missing.
void TableReader::Renamed(std::string_view was, std::string_view key) {
  if (table_->get(was) != nullptr) Fail(was, "renamed to " + Name(key) + " (the project's own keys are spelt in snake_case)");
}

bool TableReader::Bool(std::string_view key) {
  const toml::node& node = Need(key);
  auto* b = node.as_boolean();
  if (b == nullptr) FailAt(&node, Name(key), std::string("expected true or false, found ") + TypeName(node));
  return b->get();
}

std::string TableReader::Text(std::string_view key, Check check) {
  const toml::node& node = Need(key);
  auto* s = node.as_string();
  if (s == nullptr) FailAt(&node, Name(key), std::string("expected text in quotes, found ") + TypeName(node));
  const std::string& text = s->get();
  if (text.empty()) FailAt(&node, Name(key), "must not be empty");
  if (check == Check::WebAddress && text.rfind("https://", 0) != 0 && text.rfind("http://", 0) != 0)
    FailAt(&node, Name(key), CheckText(check));
  return text;
}

// The count is a minimum, so longer arrays pass. With minCount 0 the size test cannot fail, so
// minCount - 1 never wraps around.
const toml::array& TableReader::NeedArray(std::string_view key, size_t minCount) {
  const toml::node& node = Need(key);
  auto* array = node.as_array();
  if (array == nullptr) FailAt(&node, Name(key), std::string("expected an array, found ") + TypeName(node));
  if (array->size() < minCount)
    FailAt(&node, Name(key),
           "has " + std::to_string(array->size()) + " entries, the game uses " + std::to_string(minCount) +
               " (indexes 0.." + std::to_string(minCount - 1) + ")");
  return *array;
}

std::vector<double> TableReader::Doubles(std::string_view key, size_t minCount, Check check) {
  const toml::array& array = NeedArray(key, minCount);
  std::vector<double> values;
  // Each entry is checked under its own index, so a bad third value of "sizes" is reported as
  // "sizes[2]" on its own line.
  for (size_t i = 0; i < array.size(); ++i) values.push_back(Number(array[i], Indexed(Name(key), i), check));
  return values;
}

std::vector<float> TableReader::Floats(std::string_view key, size_t minCount, Check check) {
  std::vector<float> values;
  for (double v : Doubles(key, minCount, check)) {
    // Doubles has already checked type and range; only the float limit is left, and its message
    // names the whole array.
    if (std::fabs(v) > std::numeric_limits<float>::max())
      Fail(key, "an entry is too large for single precision");
    values.push_back(static_cast<float>(v));
  }
  return values;
}

std::vector<std::string> TableReader::Texts(std::string_view key, size_t minCount) {
  const toml::array& array = NeedArray(key, minCount);
  std::vector<std::string> values;
  for (size_t i = 0; i < array.size(); ++i) {
    auto* s = array[i].as_string();
    // An empty name is refused like a value of the wrong type.
    if (s == nullptr || s->get().empty())
      FailAt(&array[i], Indexed(Name(key), i),
             std::string("expected a picture name in quotes, found ") + TypeName(array[i]));
    values.push_back(s->get());
  }
  return values;
}

std::vector<core::Color> TableReader::Colors(std::string_view key, size_t minCount) {
  const toml::array& array = NeedArray(key, minCount);
  std::vector<core::Color> values;
  for (size_t i = 0; i < array.size(); ++i) {
    std::string name = Indexed(Name(key), i);
    auto* channels = array[i].as_array();
    // The count is settled before the loop below writes into c, which has room for four channels.
    if (channels == nullptr || channels->size() < 3 || channels->size() > 4)
      FailAt(&array[i], name, "expected a colour [r, g, b] or [r, g, b, a] with channels 0..1");
    // Alpha starts at 1, so [1, 0.5, 0] becomes the opaque colour {1, 0.5, 0, 1}.
    float c[4] = {1, 1, 1, 1};
    for (size_t k = 0; k < channels->size(); ++k)
      c[k] = static_cast<float>(Number((*channels)[k], Indexed(name, k), Check::Unit));
    values.push_back({c[0], c[1], c[2], c[3]});
  }
  return values;
}

core::Vec2 TableReader::Pair(std::string_view key, Check check) {
  const toml::array& array = NeedArray(key, 2);
  // NeedArray has refused fewer than two entries; this refuses more.
  if (array.size() != 2) FailAt(&array, Name(key), "expected two numbers [x, y]");
  return {static_cast<float>(Number(array[0], Indexed(Name(key), 0), check)),
          static_cast<float>(Number(array[1], Indexed(Name(key), 1), check))};
}

TableReader TableReader::Table(std::string_view key) {
  const toml::node& node = Need(key);
  auto* table = node.as_table();
  if (table == nullptr)
    FailAt(&node, Name(key), std::string("expected a table [") + Name(key) + "], found " + TypeName(node));
  // The new reader carries the longer path, so messages from deeper tables still show the full way
  // down. Its keys need a Finish of their own.
  return TableReader(*table, Name(key), *source_, digest_);
}

std::vector<TableReader> TableReader::Tables(std::string_view key, size_t minCount) {
  const toml::node& node = Need(key);
  auto* array = node.as_array();
  // toml++ does not count an empty array as an array of tables, so [] fails here even with
  // minCount 0.
  if (array == nullptr || !array->is_array_of_tables())
    FailAt(&node, Name(key), "expected tables written [[" + Name(key) + "]]");
  if (array->size() < minCount)
    FailAt(&node, Name(key),
           "has " + std::to_string(array->size()) + " [[" + Name(key) + "]] tables, the game uses " +
               std::to_string(minCount));
  std::vector<TableReader> tables;
  for (size_t i = 0; i < array->size(); ++i)
    tables.emplace_back(*array->get_as<toml::table>(i), Indexed(Name(key), i), *source_, digest_);
  return tables;
}

// Catches misspelt optional settings and leftovers that no getter asked for. A nested table counts
// as read once Table or Tables has fetched it; the keys inside are left to its own reader.
void TableReader::Finish() const {
  for (auto&& [key, node] : *table_)
    if (read_.find(key.str()) == read_.end()) FailAt(&node, Name(key.str()), "unknown key (misspelt?)");
}

}  // namespace scene
