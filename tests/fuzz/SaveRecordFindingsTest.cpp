// What SaveRecordFuzz found: a refusal quoted a class name from the stream with its control bytes raw,
// and refusals go to stderr (tests/fuzz/findings/save_record/ replays the input found).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "services/SaveEntryCodec.hpp"

namespace {

TEST(SaveRecordFindings, ARefusalQuotesStreamBytesEscaped) {
  const std::vector<uint8_t> stream = {
      0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0x0b, 0x00, 0xff, 0x01, 0x00, 0x00,  // header, version 1.0
      0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x01, 0x00, 0x00, 0x00, 0x01, 0x01,  // a class named "\x01"
  };
  const SaveEntryDecoded decoded = DecodeSaveEntry(stream);
  ASSERT_TRUE(std::holds_alternative<SaveEntryRefused>(decoded));
  EXPECT_EQ(std::get<SaveEntryRefused>(decoded).reason, "byte 17: the record is a '\\x01', not a 'CloudSaving+SaveEntry'");
}

}  // namespace
