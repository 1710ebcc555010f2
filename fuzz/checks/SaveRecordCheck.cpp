/*
 * Decodes the bytes and, if a record comes out, encodes and decodes it once more; a refusal has
 * only its reason examined.
 */
#include "checks/SaveRecordCheck.hpp"

#include "services/SaveEntryCodec.hpp"

namespace fuzz {

Finding CheckSaveRecord(Bytes input) {
  const SaveEntryDecoded decoded = DecodeSaveEntry(input);
  if (const auto* entry = std::get_if<SaveEntry>(&decoded)) {
    const SaveEntryDecoded again = DecodeSaveEntry(EncodeSaveEntry(*entry));
    const auto* back = std::get_if<SaveEntry>(&again);
    if (back == nullptr) return "the reader refuses the writer's stream: " + std::get<SaveEntryRefused>(again).reason;
    // Records are compared, not bytes, so an accepted stream may differ from the one the writer
    // would produce.
    if (!(*back == *entry)) return "encoding then decoding changed the record";
  } else if (const std::string& reason = std::get<SaveEntryRefused>(decoded).reason; reason.empty()) {
    return "a refusal without a reason";
  } else if (!IsPrintableLine(reason)) {
    return "the reason \"" + reason + "\" carries control bytes from the stream";
  }
  return {};
}

}  // namespace fuzz
