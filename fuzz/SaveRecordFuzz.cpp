// Feeds arbitrary bytes to the saved-game reader. It must never crash or trip a sanitizer; a stream it
// accepts must write back to bytes it reads as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "services/SaveEntryCodec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const SaveEntryDecoded decoded = DecodeSaveEntry(std::span<const uint8_t>(data, size));
  if (const auto* entry = std::get_if<SaveEntry>(&decoded)) {
    const SaveEntryDecoded again = DecodeSaveEntry(EncodeSaveEntry(*entry));
    const auto* back = std::get_if<SaveEntry>(&again);
    if (back == nullptr || !(*back == *entry)) std::abort();
  } else if (std::get<SaveEntryRefused>(decoded).reason.empty()) {
    std::abort();  // a refusal always says why
  }
  return 0;
}
