/*
 * Turns a SaveEntry into a binary serialization stream and back. The encoder writes a header, a
 * library record, one class record with its values, the arrays and an end mark. Decoding runs in
 * two stages: Parser checks the structure while it reads and throws nrbf::Refusal at the first
 * problem, then CheckValues holds the values against the game's ranges, so a caller gets an entry
 * only when both pass. Both directions take member names, order and types from
 * VisitSaveEntryMembers and MemberType, which keeps them in step.
 */
#include "services/SaveEntryCodec.hpp"

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <type_traits>

#include "core/SavedValues.hpp"
#include "services/NrbfCursor.hpp"
#include "services/NrbfWriter.hpp"
#include "state/SavedState.hpp"

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

namespace {

// The ids the encoder writes. The reader does not insist on them: it takes the root id from the
// header and the library id from the class record, so other positive ids load as well.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
// Written as the header id; the reader passes over that field whatever it holds.
constexpr int32_t kNoHeaders = -1;
// The reader accepts exactly this pair, 1.0.
constexpr int32_t kMajorVersion = 1;
constexpr int32_t kMinorVersion = 0;
// A record of 19 members; anything far beyond is not a saved game (and must not size allocations).
constexpr int32_t kMaxMembers = 1024;

// The byte-form type of each kind of member.
template <class M>
struct MemberType;
// The primary template has no definition, so a SaveEntry member of a new type stops the build
// until its codes are given here.
template <>
struct MemberType<int32_t> {
  static constexpr BinaryType binary = BinaryType::Primitive;
  static constexpr PrimitiveType primitive = PrimitiveType::Int32;
};
template <>
struct MemberType<float> {
  static constexpr BinaryType binary = BinaryType::Primitive;
  static constexpr PrimitiveType primitive = PrimitiveType::Single;
};
template <>
struct MemberType<double> {
  static constexpr BinaryType binary = BinaryType::Primitive;
  static constexpr PrimitiveType primitive = PrimitiveType::Double;
};
// For an array, primitive is the type of its elements; the array itself is marked by binary.
template <>
struct MemberType<std::optional<std::vector<float>>> {
  static constexpr BinaryType binary = BinaryType::PrimitiveArray;
  static constexpr PrimitiveType primitive = PrimitiveType::Single;
};
template <>
struct MemberType<std::optional<std::vector<int32_t>>> {
  static constexpr BinaryType binary = BinaryType::PrimitiveArray;
  static constexpr PrimitiveType primitive = PrimitiveType::Int32;
};
// Removes the const and the reference that decltype finds on a visitor's parameter; const int32_t&
// would match no specialization.
template <class M>
using TypeOf = MemberType<std::remove_cvref_t<M>>;
// Meant for if constexpr: the visitors are compiled for each member type, and a branch that does
// not fit the type must be discarded, not just skipped at run time.
template <class M>
constexpr bool kIsArray = TypeOf<M>::binary == BinaryType::PrimitiveArray;

// The overloads choose the width from the member's own type, which has to agree with the code
// MemberType declares for it.
void WriteValue(nrbf::Writer& out, int32_t value) {
  out.Int32(value);
}
void WriteValue(nrbf::Writer& out, float value) {
  out.Single(value);
}
void WriteValue(nrbf::Writer& out, double value) {
  out.Double(value);
}

}  // namespace

// The result is the writer's whole buffer, so zeros may follow the end record; the reader stops at
// that record and never looks at them. Throws std::length_error for an array whose length does not
// fit the format.
std::vector<uint8_t> EncodeSaveEntry(const SaveEntry& entry) {
  nrbf::Writer out;
  out.Record(RecordType::SerializedStreamHeader);
  out.Int32(kRootId);
  out.Int32(kNoHeaders);
  out.Int32(kMajorVersion);
  out.Int32(kMinorVersion);

  // Has to come before the class record, because the reader looks up the class's library among
  // those already defined.
  out.Record(RecordType::BinaryLibrary);
  out.Int32(kLibraryId);
  out.String(kSaveEntryLibraryName);

  out.Record(RecordType::ClassWithMembersAndTypes);
  out.Int32(kRootId);
  out.String(kSaveEntryClassName);
  // Must equal the number of members visited below, since the reader takes this many names, types
  // and values.
  out.Int32(kSaveEntryMemberCount);
  // The format groups by kind, not by member: all names, then all type codes, then the further
  // type information. LightYear thus gives its name here, a Primitive byte in the second pass and
  // a Single byte in the third.
  VisitSaveEntryMembers(entry, [&](std::string_view name, const auto&) { out.String(name); });
  VisitSaveEntryMembers(entry,
                        [&](std::string_view, const auto& m) { out.Binary(TypeOf<decltype(m)>::binary); });
  VisitSaveEntryMembers(
      entry, [&](std::string_view, const auto& m) { out.Primitive(TypeOf<decltype(m)>::primitive); });
  // Closes the description of the class; the values follow directly, with no record type of their
  // own.
  out.Int32(kLibraryId);

  // Arrays are referenced in member order by the ids after the library's, then written in that order.
  int32_t nextReference = kLibraryId + 1;
  // Plain values go in place, arrays as a reference or a null. An absent array uses up no id: with
  // QuestCoolCur absent and the other two present, AddonLev is object 3 and SuperLevels object 4.
  VisitSaveEntryMembers(entry, [&](std::string_view, const auto& m) {
    if constexpr (kIsArray<decltype(m)>) {
      if (m) {
        out.Record(RecordType::MemberReference);
        out.Int32(nextReference++);
      } else {
        out.Record(RecordType::ObjectNull);
      }
    } else {
      WriteValue(out, m);
    }
  });
  // Counts again from the same start and passes over the same absent arrays, so each array gets
  // the id its reference was given. Changing one loop without the other breaks the pairing.
  int32_t nextArray = kLibraryId + 1;
  VisitSaveEntryMembers(entry, [&](std::string_view name, const auto& m) {
    if constexpr (kIsArray<decltype(m)>) {
      if (!m) return;
      // The length is stored as a signed 32-bit number; a larger one would turn negative in the
      // cast below.
      if (m->size() > 0x7FFFFFFFu)
        throw std::length_error("array " + std::string(name) + " is too long to save");
      out.Record(RecordType::ArraySinglePrimitive);
      out.Int32(nextArray++);
      out.Int32(static_cast<int32_t>(m->size()));
      out.Primitive(TypeOf<decltype(m)>::primitive);
      // Elements follow bare, one after another; their type was given once, just before.
      for (auto value : *m) WriteValue(out, value);
    }
  });
  out.Record(RecordType::MessageEnd);
  return std::move(out).TakeBuffer();
}

namespace {

struct KnownMember {
  std::string_view name;
  BinaryType binary;
  PrimitiveType primitive;
};

// Built on the first call from a default entry, of which only the member types matter. A position
// in the table is the member's place in declaration order, the same index WithMember counts to.
const std::array<KnownMember, kSaveEntryMemberCount>& KnownMembers() {
  static const auto table = [] {
    std::array<KnownMember, kSaveEntryMemberCount> members{};
    size_t i = 0;
    // Each visit fills one slot, so the number of visits must stay equal to kSaveEntryMemberCount.
    SaveEntry entry;
    VisitSaveEntryMembers(entry, [&](std::string_view name, const auto& m) {
      members[i++] = {name, TypeOf<decltype(m)>::binary, TypeOf<decltype(m)>::primitive};
    });
    return members;
  }();
  return table;
}

// Returns -1 for a name the SaveEntry does not have, which the parser takes as a member to read
// over.
int FindKnownMember(std::string_view name) {
  const auto& members = KnownMembers();
  for (size_t i = 0; i < members.size(); ++i)
    if (members[i].name == name) return static_cast<int>(i);
  return -1;
}

// Runs use(member) on the member of the entry at the index.
template <class Use>
void WithMember(SaveEntry& entry, int index, Use&& use) {
  // Counts each visit, matching or not. The use callable runs for one member but is compiled for
  // the type of each, so callers wrap type-dependent code in if constexpr.
  int i = 0;
  VisitSaveEntryMembers(entry, [&](std::string_view, auto& m) {
    if (i++ == index) use(m);
  });
}

std::string TypeText(BinaryType binary, PrimitiveType primitive) {
  if (binary == BinaryType::Primitive) return nrbf::Name(primitive);
  if (binary == BinaryType::PrimitiveArray) return "an array of " + nrbf::Name(primitive);
  return nrbf::Name(binary);
}

// The kinds an unknown member may have. The others would need type information or records that
// this parser does not read, so it could not tell where the member ends.
bool IsSkippable(BinaryType binary) {
  return binary == BinaryType::Primitive || binary == BinaryType::PrimitiveArray ||
         binary == BinaryType::String;
}

// What an object id can stand for. A definition and a reference to the same id must agree on it.
enum class ObjectKind { Library, Root, String, Array };

const char* KindText(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Library:
      return "a library";
    case ObjectKind::Root:
      return "the SaveEntry itself";
    case ObjectKind::String:
      return "a string";
    case ObjectKind::Array:
      return "an array";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

// What the stream has defined under an id; element has a meaning for arrays only.
struct Definition {
  ObjectKind kind;
  PrimitiveType element{};
};

// One member as the class record declares it.
struct DeclaredMember {
  // Points into the input bytes, as Reference::member does, so both are valid only while those
  // bytes are.
  std::string_view name;
  BinaryType binary{};
  PrimitiveType primitive{};
  int known = -1;  // index among the SaveEntry's members, -1 for a member the record does not have
};

// What the members that refer to one object expect of it.
struct Reference {
  // The place and name of the first member that referred to the object, kept for messages.
  size_t offset;
  std::string_view member;
  ObjectKind kind;
  PrimitiveType element;
  // Members may share one array, and each listed here gets a copy. Empty when only members unknown
  // to the SaveEntry refer to the object, which is then read over.
  std::vector<int> knownMembers;
};

// A single pass over the bytes, good for one Parse call. The class record fills references_,
// records that carry ids fill defined_, and the two are compared when the end record comes.
class Parser {
 public:
  explicit Parser(std::span<const uint8_t> bytes) : in_(bytes) {}

  // Reads records until the end record and ignores what follows it. If the bytes run out before
  // that, the cursor's own check throws the Refusal.
  SaveEntry Parse() {
    Header();
    for (;;) {
      // Taken before the type byte, so that messages point at the start of the record.
      const size_t at = in_.Offset();
      const auto type = static_cast<RecordType>(in_.Byte("a record type"));
      switch (type) {
        case RecordType::BinaryLibrary:
          Library(at);
          break;
        case RecordType::ClassWithMembersAndTypes:
          if (haveRoot_) nrbf::Cursor::RefuseAt(at, "a second class record; a saved game holds one");
          Root(at);
          break;
        case RecordType::ArraySinglePrimitive:
          // An array is matched with the member that refers to it, and those references are known
          // only once the class record has been read.
          RequireRoot(at, type);
          Array(at);
          break;
        case RecordType::BinaryObjectString:
          RequireRoot(at, type);
          ReferencedString(at);
          break;
        case RecordType::MessageEnd:
          RequireRoot(at, type);
          // Has to wait for the end, because members refer to arrays and strings that come later
          // in the stream.
          ResolveReferences();
          return entry_;
        default:
          // Tells a code the format does not know from a record that is valid in the format but
          // has no place in a saved game.
          if (!nrbf::IsKnown(type)) {
            nrbf::Cursor::RefuseAt(at, "unknown record type " + std::to_string(static_cast<int>(type)));
          }
          nrbf::Cursor::RefuseAt(at, "a saved game holds no " + nrbf::Name(type) + " record");
      }
    }
  }

 private:
  void Header() {
    const auto type = static_cast<RecordType>(in_.Byte("the stream header"));
    if (type != RecordType::SerializedStreamHeader) {
      nrbf::Cursor::RefuseAt(0, "not a serialization stream: it starts with record type " +
                                    std::to_string(static_cast<int>(type)) + " instead of the stream header");
    }
    // Kept so that Root can check that the class record is the object the header announces.
    rootId_ = in_.Int32("the stream header's root id");
    in_.Int32("the stream header's header id");  // names header objects of remote calls; none here
    const int32_t major = in_.Int32("the stream header's major version");
    const int32_t minor = in_.Int32("the stream header's minor version");
    if (major != kMajorVersion || minor != kMinorVersion) {
      in_.Refuse("format version " + std::to_string(major) + "." + std::to_string(minor) + ", expected 1.0");
    }
    if (rootId_ <= 0) in_.Refuse("the root object id " + std::to_string(rootId_) + " is not positive");
  }

  void RequireRoot(size_t at, RecordType type) const {
    if (!haveRoot_) nrbf::Cursor::RefuseAt(at, nrbf::Name(type) + " record before the SaveEntry record");
  }

  // Libraries, the class, strings and arrays share one set of ids. With a library under id 2, an
  // array that also claims 2 is refused, since emplace does not replace an entry.
  void Define(int32_t id, Definition definition, size_t at) {
    if (id <= 0) nrbf::Cursor::RefuseAt(at, "object id " + std::to_string(id) + " is not positive");
    if (!defined_.emplace(id, definition).second) {
      nrbf::Cursor::RefuseAt(at, "object id " + std::to_string(id) + " is defined twice");
    }
  }

  // The name is read to get past it and is not compared; only the id matters later.
  void Library(size_t at) {
    const int32_t id = in_.Int32("a library id");
    in_.String("a library name");
    Define(id, {ObjectKind::Library}, at);
  }

  void Root(size_t at) {
    const int32_t id = in_.Int32("the class's object id");
    if (id != rootId_) {
      nrbf::Cursor::RefuseAt(at, "the class record is object " + std::to_string(id) +
                                     " but the header's root is " + std::to_string(rootId_));
    }
    const std::string_view className = in_.String("the class name");
    if (className != kSaveEntryClassName) {
      nrbf::Cursor::RefuseAt(at, "the record is a '" + std::string(className) + "', not a '" +
                                     std::string(kSaveEntryClassName) + "'");
    }
    // Sizes the vector below, hence the bounds first: 19 members need at least 38 more bytes. The
    // negative test must precede the cast to size_t, which would make a negative count huge.
    const int32_t count = in_.Int32("the member count");
    // Each member takes at least a name byte and a type byte.
    if (count < 0 || count > kMaxMembers || static_cast<size_t>(count) * 2 > in_.Remaining()) {
      in_.Refuse("member count " + std::to_string(count) + " does not fit a saved game");
    }
    std::vector<DeclaredMember> members(static_cast<size_t>(count));
    MemberNames(members);
    MemberTypes(members);
    const size_t libraryAt = in_.Offset();
    const int32_t library = in_.Int32("the class's library id");
    const auto found = defined_.find(library);
    if (found == defined_.end() || found->second.kind != ObjectKind::Library) {
      nrbf::Cursor::RefuseAt(libraryAt, "the class names library " + std::to_string(library) +
                                            ", which no earlier library record defines");
    }
    // Registered before the values are read, so a string written in place under the class's own id
    // is refused as a second definition.
    Define(id, {ObjectKind::Root}, at);
    haveRoot_ = true;
    // Values come in the order the stream declared its members, which may differ from the order in
    // SaveEntry.
    for (const DeclaredMember& member : members) MemberValue(member);
  }

  // Members are matched by name, so their order is free and extra ones are allowed. A repeated
  // name is refused, and so is a stream that lacks one of the SaveEntry's members.
  void MemberNames(std::vector<DeclaredMember>& members) {
    std::set<std::string_view> names;
    for (DeclaredMember& member : members) {
      const size_t at = in_.Offset();
      member.name = in_.String("a member name");
      member.known = FindKnownMember(member.name);
      if (!names.insert(member.name).second) {
        nrbf::Cursor::RefuseAt(at, "member '" + std::string(member.name) + "' appears twice");
      }
    }
    for (const KnownMember& known : KnownMembers()) {
      if (!names.contains(known.name)) in_.Refuse("member '" + std::string(known.name) + "' is missing");
    }
  }

  // Two loops because the stream lists the type codes of all members before the first byte of
  // further type information.
  void MemberTypes(std::vector<DeclaredMember>& members) {
    for (DeclaredMember& member : members) {
      member.binary = static_cast<BinaryType>(in_.Byte("a member type"));
      if (!nrbf::IsKnown(member.binary)) {
        in_.Refuse("member '" + std::string(member.name) + "' has unknown type code " +
                   std::to_string(static_cast<int>(member.binary)));
      }
      // A known member must have exactly the declared type; an Int32 where a Single is expected is
      // refused, not converted.
      if (member.known >= 0 && member.binary != KnownMembers()[member.known].binary) {
        WrongType(member, nrbf::Name(member.binary));
      }
      if (member.known < 0 && !IsSkippable(member.binary)) {
        in_.Refuse("member '" + std::string(member.name) + "' is of type " + nrbf::Name(member.binary) +
                   ", which a saved game never holds and cannot be skipped safely");
      }
    }
    // Only primitives, primitive arrays and strings get past the first loop. The first two have
    // one more byte each, a string has none, and reading one for it would shift everything after
    // it.
    for (DeclaredMember& member : members) {
      if (member.binary == BinaryType::String) continue;  // no further type information
      member.primitive = static_cast<PrimitiveType>(in_.Byte("a member's primitive type"));
      if (member.known >= 0 && member.primitive != KnownMembers()[member.known].primitive) {
        WrongType(member, TypeText(member.binary, member.primitive));
      }
      // Size 0 also covers codes outside the enumeration. From here on each primitive or element
      // has a known size, which MemberValue and Array count on when they skip.
      if (nrbf::FixedSize(member.primitive) == 0) {
        in_.Refuse("member '" + std::string(member.name) + "' is of type " +
                   TypeText(member.binary, member.primitive) + ", which cannot be skipped safely");
      }
    }
  }

  // Only for members with known >= 0, since it looks up the expected type by that index.
  [[noreturn]] void WrongType(const DeclaredMember& member, const std::string& declared) const {
    const KnownMember& known = KnownMembers()[member.known];
    in_.Refuse("member '" + std::string(member.name) + "' is " + declared + ", expected " +
               TypeText(known.binary, known.primitive));
  }

  // Primitives stand in the stream directly. Arrays and strings are represented by a record: a
  // null, a reference to a later object or, for a string, the text itself.
  void MemberValue(const DeclaredMember& member) {
    const std::string what = "the value of member '" + std::string(member.name) + "'";
    if (member.binary == BinaryType::Primitive) {
      if (member.known < 0) {
        in_.Skip(static_cast<size_t>(nrbf::FixedSize(member.primitive)), what);
        return;
      }
      WithMember(entry_, member.known, [&](auto& field) {
        // MemberTypes has already made sure that the member is no array; the test is there so that
        // the assignment compiles for array members too.
        if constexpr (!kIsArray<decltype(field)>) {
          // A double holds every int32_t and float exactly, so the detour changes nothing:
          // 2147483647 comes back as 2147483647.
          const double value = ReadNumber(member.primitive, what);
          field = static_cast<std::remove_cvref_t<decltype(field)>>(value);
        }
      });
      return;
    }
    const size_t at = in_.Offset();
    const auto record = static_cast<RecordType>(in_.Byte(what));
    if (record == RecordType::ObjectNull) return;  // an absent array or string
    if (record == RecordType::MemberReference) {
      const int32_t id = in_.Int32(what);
      const bool isArray = member.binary == BinaryType::PrimitiveArray;
      Refer(id, member, isArray ? ObjectKind::Array : ObjectKind::String, at);
      return;
    }
    // Known members are never strings, so the text is dropped. Its id is still defined, as another
    // member may refer to the same string.
    if (record == RecordType::BinaryObjectString && member.binary == BinaryType::String) {
      const int32_t id = in_.Int32(what);
      in_.String(what);
      Define(id, {ObjectKind::String}, at);
      return;
    }
    nrbf::Cursor::RefuseAt(at, "member '" + std::string(member.name) + "' holds a " + nrbf::Name(record) +
                                   " record; a reference or null was expected");
  }

  // A value of a primitive type that a SaveEntry member can hold; a number that is not finite is
  // refused since no state of the game holds one.
  double ReadNumber(PrimitiveType type, const std::string& what) {
    const size_t at = in_.Offset();
    double value = 0;
    switch (type) {
      // Returns at once, since an integer cannot be infinite or NaN.
      case PrimitiveType::Int32:
        return in_.Int32(what);
      case PrimitiveType::Single:
        value = in_.Single(what);
        break;
      case PrimitiveType::Double:
        value = in_.Double(what);
        break;
      default:
        nrbf::Cursor::RefuseAt(at, what + " is " + nrbf::Name(type));
    }
    if (!std::isfinite(value)) nrbf::Cursor::RefuseAt(at, what + " is not a finite number");
    return value;
  }

  // Notes what a member expects of an object that has not been read yet. The first reference
  // creates the entry and later ones must agree with it: a float array and an int32_t array cannot
  // share one id.
  void Refer(int32_t id, const DeclaredMember& member, ObjectKind kind, size_t at) {
    if (id <= 0)
      nrbf::Cursor::RefuseAt(at, "a reference to object id " + std::to_string(id) + ", not positive");
    auto [it, added] = references_.try_emplace(id, Reference{at, member.name, kind, member.primitive, {}});
    if (!added && (it->second.kind != kind || it->second.element != member.primitive)) {
      nrbf::Cursor::RefuseAt(at, "members '" + std::string(it->second.member) + "' and '" +
                                     std::string(member.name) + "' refer to object " + std::to_string(id) +
                                     " as different types");
    }
    // Unknown members add nothing here, but their reference stays and must still be resolved.
    if (member.known >= 0) it->second.knownMembers.push_back(member.known);
  }

  // Finds the expectation for an object that has just been read. An object no member refers to is
  // refused, so a stream cannot carry unrelated arrays or strings.
  const Reference& ReferenceTo(int32_t id, ObjectKind kind, size_t at) const {
    const auto found = references_.find(id);
    if (found == references_.end()) {
      nrbf::Cursor::RefuseAt(at, "object " + std::to_string(id) + " is referred to by no member");
    }
    if (found->second.kind != kind) {
      nrbf::Cursor::RefuseAt(at, "object " + std::to_string(id) + " is " + KindText(kind) + " but member '" +
                                     std::string(found->second.member) + "' expects " +
                                     KindText(found->second.kind));
    }
    return found->second;
  }

  void Array(size_t at) {
    const int32_t id = in_.Int32("an array's object id");
    const int32_t length = in_.Int32("an array's length");
    const auto element = static_cast<PrimitiveType>(in_.Byte("an array's element type"));
    // The expected type is known before any element is read, so a mismatch is refused without
    // touching the contents.
    const Reference& reference = ReferenceTo(id, ObjectKind::Array, at);
    Define(id, {ObjectKind::Array, element}, at);
    if (element != reference.element) {
      nrbf::Cursor::RefuseAt(at, "array " + std::to_string(id) + " holds " + nrbf::Name(element) +
                                     " but member '" + std::string(reference.member) + "' expects " +
                                     nrbf::Name(reference.element));
    }
    if (length < 0) {
      nrbf::Cursor::RefuseAt(
          at, "array " + std::to_string(id) + " has a negative length " + std::to_string(length));
    }
    // Never 0 where it is used: the element type equals the one MemberTypes accepted. The product
    // below is taken in 64 bits, where even 2147483647 elements of 8 bytes make 17179869176
    // without overflow. Checking it against the remaining bytes first keeps a false length from
    // sizing the vector.
    const auto elementSize = static_cast<size_t>(nrbf::FixedSize(element));
    if (static_cast<uint64_t>(length) * elementSize > in_.Remaining()) {
      nrbf::Cursor::RefuseAt(at, "array " + std::to_string(id) + " of " + std::to_string(length) +
                                     " elements is longer than the " + std::to_string(in_.Remaining()) +
                                     " bytes that remain");
    }
    const std::string what =
        "the elements of array " + std::to_string(id) + " (member '" + std::string(reference.member) + "')";
    if (reference.knownMembers.empty()) {
      in_.Skip(static_cast<size_t>(length) * elementSize, what);
      return;
    }
    // The elements are read once and then copied to each member that refers to the array,
    // converted back to its element type; a length of 0 gives a present but empty array, unlike a
    // null.
    std::vector<double> values(static_cast<size_t>(length));
    for (double& value : values) value = ReadNumber(element, what);
    for (int known : reference.knownMembers) {
      WithMember(entry_, known, [&](auto& field) {
        if constexpr (kIsArray<decltype(field)>) {
          field.emplace(values.begin(), values.end());
        }
      });
    }
  }

  // Only members unknown to the SaveEntry can refer to a string, so its text is read over and just
  // the id is kept.
  void ReferencedString(size_t at) {
    const int32_t id = in_.Int32("a string's object id");
    in_.String("a string");
    ReferenceTo(id, ObjectKind::String, at);
    Define(id, {ObjectKind::String}, at);
  }

  void ResolveReferences() const {
    for (const auto& [id, reference] : references_) {
      const auto found = defined_.find(id);
      if (found == defined_.end()) {
        nrbf::Cursor::RefuseAt(reference.offset, "member '" + std::string(reference.member) +
                                                     "' refers to object " + std::to_string(id) +
                                                     ", which the stream never defines");
      }
      // ReferenceTo has compared arrays and referenced strings already. This catches ids defined
      // in other ways, such as an array member that refers to the class record or to a library.
      if (found->second.kind != reference.kind) {
        nrbf::Cursor::RefuseAt(reference.offset, "member '" + std::string(reference.member) +
                                                     "' refers to object " + std::to_string(id) +
                                                     ", which is " + KindText(found->second.kind));
      }
    }
  }

  nrbf::Cursor in_;
  int32_t rootId_ = 0;
  bool haveRoot_ = false;
  // Ordered by id, so of several unresolved references the one with the lowest id is reported.
  std::map<int32_t, Definition> defined_;
  std::map<int32_t, Reference> references_;
  // Starts from the defaults, so an array member whose value is a null stays absent.
  SaveEntry entry_;
};

// The values of a parsed record against the game's ranges; the reason of a refusal, if any.
std::optional<std::string> CheckValues(SaveEntry& entry, std::vector<std::string>* adjusted) {
  // The first refusal is kept, and the checks after it do nothing.
  std::optional<std::string> refusal;
  auto check = [&](const std::string& key, auto& value) {
    if (refusal) return;
    const core::ValueVerdict verdict = state::CheckSavedValue(key, static_cast<double>(value));
    if (verdict.kind == core::ValueVerdict::Kind::kRefused) {
      refusal = "the value " + verdict.reason;
    } else if (verdict.kind == core::ValueVerdict::Kind::kClamped) {
      // A clamped value is replaced in the entry itself; the note tells the caller what was
      // changed.
      value = static_cast<std::remove_cvref_t<decltype(value)>>(verdict.value);
      if (adjusted) adjusted->push_back(verdict.reason);
    }
  };
  VisitSaveEntryMembers(entry, [&](std::string_view name, auto& field) {
    if constexpr (kIsArray<decltype(field)>) {
      if (!field) return;
      // Tested before the loop, so an overlong array does not have its entries checked one by one.
      if (field->size() > core::kMaxSavedArrayLength) {
        if (!refusal) {
          refusal = "array " + std::string(name) + " has " + std::to_string(field->size()) +
                    " entries; a saved game holds at most " + std::to_string(core::kMaxSavedArrayLength);
        }
        return;
      }
      // Each entry has a key made of name and index: the second entry of AddonLev is checked as
      // "AddonLev1".
      for (size_t i = 0; i < field->size(); ++i) check(std::string(name) + std::to_string(i), (*field)[i]);
    } else {
      check(std::string(name), field);
    }
  });
  return refusal;
}

}  // namespace

// Problems in the bytes come back as SaveEntryRefused with a reason, not as an exception;
// exceptions other than nrbf::Refusal pass through. The size limit comes first, before any
// parsing. adjusted may be null, and notes are added to what it already holds.
SaveEntryDecoded DecodeSaveEntry(std::span<const uint8_t> bytes, std::vector<std::string>* adjusted) {
  if (bytes.size() > kMaxSaveRecordBytes) {
    return SaveEntryRefused{"the record holds " + std::to_string(bytes.size()) + " bytes, more than the " +
                            std::to_string(kMaxSaveRecordBytes) + " a saved game may hold"};
  }
  SaveEntry entry;
  try {
    entry = Parser(bytes).Parse();
  } catch (const nrbf::Refusal& refusal) {
    return SaveEntryRefused{refusal.what()};
  }
  // Collected apart from the caller's list, because a record can have values clamped before a
  // later one is refused; the caller then sees no notes about a record it never gets.
  std::vector<std::string> notes;
  if (std::optional<std::string> refusal = CheckValues(entry, &notes)) return SaveEntryRefused{*refusal};
  if (adjusted) adjusted->insert(adjusted->end(), notes.begin(), notes.end());
  return entry;
}
