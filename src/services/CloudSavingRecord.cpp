// The record of a cloud save: built from the game's state by its declared list, and copied back into it.
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <version>

#include "services/CloudSaving.hpp"
#include "services/SaveEntryCodec.hpp"
#include "state/SavedState.hpp"
#include "state/SceneState.hpp"

namespace {

// The record's member from the state's value of the same type; an array always.
template <class Member, class Value>
void ToRecord(Member& member, const Value& value) {
  if constexpr (std::is_same_v<Member, std::optional<Value>>)
    member = value;
  else if constexpr (std::is_same_v<Member, Value>)
    member = value;
  else
    throw std::logic_error("a record member and its state value differ in type");
}

// The state's value from the record's member of the same type: every entry of a live array from the
// record's entry of the same index (missing entries are 0, surplus ones ignored).
template <class Member, class Value>
void FromRecord(const Member& member, Value& value) {
  if constexpr (std::is_same_v<Member, std::optional<Value>>) {
    for (size_t i = 0; i < value.size(); ++i)
      value[i] = member && i < member->size() ? (*member)[i] : typename Value::value_type{};
  } else if constexpr (std::is_same_v<Member, Value>) {
    value = member;
  } else {
    throw std::logic_error("a record member and its state value differ in type");
  }
}

// Calls copy(recordMember, stateValue, value) for each member of the record that the state declares.
template <class Entry, class State, class Copy>
void ForEachRecordMember(Entry& entry, State& state, Copy&& copy) {
  state::ForEachValue(state, [&](const state::SavedValue& value, auto& field) {
    if (value.recordMember.empty()) return;
    VisitSaveEntryMembers(entry, [&](std::string_view name, auto& member) {
      if (name == value.recordMember) copy(member, field, value);
    });
  });
}

// The browser build's standard library has no constexpr vector (a record is not a literal there); the
// desktop build checks the record against the declared list.
#if defined(__cpp_lib_constexpr_vector)
// The record's members that are no saved value of the state.
constexpr bool IsRecordsOwn(std::string_view name) {
  return name == "Version" || name == "Test";
}

template <class Member>
constexpr bool SameType(const state::Member& declared) {
  if constexpr (requires { typename Member::value_type::value_type; })  // an array: optional<vector<T>>
    return std::holds_alternative<state::Field<typename Member::value_type>>(declared);
  else
    return std::holds_alternative<state::Field<Member>>(declared);
}

// The record's members (services/SaveEntry.hpp, in their byte order) and the declared list name the same
// values with the same types: each member is one declared value's record member or the record's own,
// and every declared record member is in the record.
consteval bool RecordMatchesTheDeclaredList() {
  SaveEntry entry{};
  bool matches = true;
  size_t declaredInRecord = 0;
  VisitSaveEntryMembers(entry, [&](std::string_view name, auto& member) {
    if (IsRecordsOwn(name)) return;
    size_t found = 0;
    for (const state::SavedValue& value : state::kSavedValues)
      if (value.recordMember == name) {
        ++found;
        matches = matches && SameType<std::remove_cvref_t<decltype(member)>>(value.member);
      }
    matches = matches && found == 1;
    declaredInRecord += found;
  });
  size_t declared = 0;
  for (const state::SavedValue& value : state::kSavedValues)
    if (!value.recordMember.empty()) ++declared;
  return matches && declared == declaredInRecord;
}
static_assert(RecordMatchesTheDeclaredList(),
              "services/SaveEntry.hpp and state::kSavedValues disagree: every record member but Version and "
              "Test must be the record member of exactly one declared value, of the same type, and every "
              "declared record member must be in the record");
#endif

}  // namespace

void CloudSaving::AddData() {
  SaveEntry entry;
  entry.Version = Version;
  ForEachRecordMember(
      entry, std::as_const(state::Of(scene())),
      [](auto& member, const auto& field, const state::SavedValue&) { ToRecord(member, field); });
  SaveFile = entry;
}

std::vector<uint8_t> CloudSaving::SaveToByte() {
  AddData();
  return EncodeSaveEntry(SaveFile);
}

void CloudSaving::LoadFromByte(const std::vector<uint8_t>& bytes) {
  lastLoadRefused_ = false;
  if (bytes.empty()) return;
  std::vector<std::string> adjusted;
  SaveEntryDecoded decoded = DecodeSaveEntry(bytes, &adjusted);
  if (const auto* refused = std::get_if<SaveEntryRefused>(&decoded)) {
    std::fprintf(stderr, "orbalune: the cloud save was not loaded, nothing changed: %s\n", refused->reason.c_str());
    lastLoadRefused_ = true;
    return;
  }
  if (!adjusted.empty()) {
    std::string line;
    for (const std::string& note : adjusted) line += (line.empty() ? "" : "; ") + note;
    std::fprintf(stderr, "orbalune: the cloud save was loaded with values cut to their ranges: %s\n", line.c_str());
  }
  LoadFile = std::get<SaveEntry>(std::move(decoded));
  // Quest cooldowns in records of older builds are not valid.
  const bool questCooldowns = LoadFile.Version >= kFirstVersionWithQuestCooldowns;
  state::GameState& game = state::Of(scene());
  ForEachRecordMember(std::as_const(LoadFile), game, [&](const auto& member, auto& field, const state::SavedValue&) {
    if (&field == static_cast<const void*>(&game.run.QuestCoolCur) && !questCooldowns) return;
    FromRecord(member, field);
  });
  if (OnLoaded) OnLoaded();
}
