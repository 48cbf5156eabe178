/*
 * Feeds the Intel HEX reader good, broken and random text and checks the segments, start address
 * or error it gives back. Record builds lines with a right checksum, so a test can break one thing
 * at a time; kObjcopyImage is a fixed image that also seeds the mutations. A refused text must
 * leave no segments in the caller's image, which the broken and the random tests check alike. The
 * random generators have fixed seeds, so a failing round comes back on the next run.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/Format.h"
#include "plcsim/IntelHex.h"

namespace plcsim {
namespace {

// One record with its length and checksum.
std::string Record(uint8_t type, uint16_t offset, const std::vector<uint8_t>& data) {
  // The length is one byte, so data may hold at most 255 bytes; the offset goes high byte first.
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(data.size()), static_cast<uint8_t>(offset >> 8),
                                static_cast<uint8_t>(offset), type};
  bytes.insert(bytes.end(), data.begin(), data.end());
  uint8_t sum = 0;
  for (uint8_t b : bytes) sum = static_cast<uint8_t>(sum + b);
  // The two's complement makes all bytes of the record add up to 0 modulo 256: 01 00 00 00 42 sums
  // to 0x43, so the checksum is 0xBD.
  bytes.push_back(static_cast<uint8_t>(-sum));
  std::string text = ":";
  for (uint8_t b : bytes) text += platform::Format("%02X", b);
  return text + "\n";
}

// The type 2 record gives segment 0x5000, which times 16 is base 0x50000. The data records hold 16
// bytes at offset 0 and 10 at 0x10, so they join into 26. The type 3 record starts at 5000:0009,
// which is 0x50009.
const char kObjcopyImage[] =
    ":020000025000AC\n"
    ":1000000009000500000000005EF8011C3EF8011C1C\n"
    ":0A0010000EF1040EC1F30F12704749\n"
    ":0400000350000009A0\n"
    ":00000001FF\n";

TEST(IntelHex, ReadsSegmentAddressesAndTheStartRecordOfObjcopy) {
  HexImage image;
  HexResult result = ParseIntelHex(kObjcopyImage, image);
  ASSERT_TRUE(result.ok) << result.error;
  ASSERT_EQ(image.segments.size(), 1u);
  EXPECT_EQ(image.segments[0].address, 0x50000u);
  ASSERT_EQ(image.segments[0].bytes.size(), 26u);
  EXPECT_EQ(image.segments[0].bytes[0], 0x09);
  EXPECT_EQ(image.segments[0].bytes[25], 0x47);
  EXPECT_EQ(image.startAddress, 0x50009u);
}

TEST(IntelHex, ReadsLinearAddressesAndSeparatesGaps) {
  // Type 4 gives the upper 16 address bits: 0x1000 and offset 0x7200 make 0x10007200. The record
  // at 0x7202 begins where the first ends and joins it; the one at 0x7300 leaves a gap and opens a
  // second segment.
  const std::string text = Record(4, 0, {0x10, 0x00}) + Record(0, 0x7200, {1, 2}) + Record(0, 0x7202, {3}) +
                           Record(0, 0x7300, {4}) + Record(5, 0, {0x10, 0x00, 0x72, 0x01}) + Record(1, 0, {});
  HexImage image;
  ASSERT_TRUE(ParseIntelHex(text, image).ok);
  ASSERT_EQ(image.segments.size(), 2u);
  EXPECT_EQ(image.segments[0].address, 0x10007200u);
  EXPECT_EQ(image.segments[0].bytes, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(image.segments[1].address, 0x10007300u);
  EXPECT_EQ(image.startAddress, 0x10007201u);
}

TEST(IntelHex, AcceptsCrLfBlankLinesLowerCaseAndIgnoresWhatFollowsTheEnd) {
  std::string text = "\r\n:020000025000ac\r\n\r\n:0100000042bd\r\n:00000001FF\r\ngarbage after the end\n";
  HexImage image;
  HexResult result = ParseIntelHex(text, image);
  ASSERT_TRUE(result.ok) << result.error;
  ASSERT_EQ(image.segments.size(), 1u);
  EXPECT_EQ(image.segments[0].bytes, std::vector<uint8_t>{0x42});
  EXPECT_FALSE(image.startAddress);
}

TEST(IntelHex, RefusesBrokenRecordsNamingTheLine) {
  struct Case {
    std::string text;
    uint32_t line;
    const char* error;
  };
  const std::string end = Record(1, 0, {});
  const std::string data = Record(0, 0, {1, 2, 3});
  std::string badSum = data;
  // The last character is the newline, so this changes the checksum's low digit, F7 to F6: still
  // hexadecimal, so only the sum is wrong.
  badSum[badSum.size() - 2] ^= 1;
  const Case cases[] = {
      {data + badSum + end, 2, "checksum"},
      {"0100000042BD\n" + end, 1, "':'"},
      {":01000000\n" + end, 1, "short"},
      {":0200000042BC\n" + end, 1, "length"},
      {":01000000G2BD\n" + end, 1, "hexadecimal"},
      {":0100000042B\n" + end, 1, "hexadecimal"},
      {Record(6, 0, {}) + end, 1, "unknown record type"},
      {Record(2, 0, {1}) + end, 1, "2 data bytes"},
      {Record(4, 0, {1, 2, 3}) + end, 1, "2 data bytes"},
      {Record(3, 0, {1}) + end, 1, "4 data bytes"},
      {Record(5, 0, {1, 2}) + end, 1, "4 data bytes"},
      {Record(1, 0, {0}), 1, "carries data"},
      {data, 1, "end-of-file record is missing"},
      {"", 0, "end-of-file record is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    HexImage image;
    // A segment left from before shows that a failed parse empties the image rather than leaving
    // it untouched.
    image.segments.push_back({1, {1}});
    HexResult result = ParseIntelHex(c.text, image);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.line, c.line);
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    EXPECT_TRUE(image.segments.empty());
    EXPECT_FALSE(image.startAddress);
  }
}

// A file that is not there, or is a folder, is told as such at line 0.
TEST(IntelHex, AFileThatCannotBeReadIsNamedForWhatItIs) {
  for (const auto& [path, error] :
       {std::pair{"/nonexistent/plcsim/image.hex", "no such file"}, std::pair{"/", "not a file"}}) {
    HexImage image;
    HexResult result = ReadIntelHexFile(path, image);
    EXPECT_FALSE(result.ok) << path;
    EXPECT_EQ(result.line, 0u) << path;
    EXPECT_EQ(result.error, error) << path;
  }
}

// Mutated images never crash the reader; whatever it accepts is well formed.
TEST(IntelHex, SurvivesMutatedInput) {
  std::mt19937 random(20261213);
  const std::string seed = std::string(kObjcopyImage) + Record(4, 0, {0x10, 0}) + Record(0, 0x7200, {9, 8, 7});
  const char alphabet[] = ":0123456789ABCDEFabcdefg\r\n ";
  for (int round = 0; round < 100000; ++round) {
    std::string text = seed;
    const int edits = 1 + static_cast<int>(random() % 6);
    // A cut at position 0 empties the text, and the remainder by its size would then divide by
    // zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const size_t at = random() % text.size();
      switch (random() % 4) {
        case 0: text[at] = alphabet[random() % (sizeof alphabet - 1)]; break;
        case 1: text.erase(at, 1 + random() % 8); break;
        case 2: text.insert(at, 1, alphabet[random() % (sizeof alphabet - 1)]); break;
        default: text.resize(at); break;
      }
    }
    HexImage image;
    HexResult result = ParseIntelHex(text, image);
    if (!result.ok) {
      EXPECT_TRUE(image.segments.empty());
      continue;
    }
    for (const HexSegment& segment : image.segments) EXPECT_FALSE(segment.bytes.empty());
  }
}

// Random sequences of well-formed records of every type reach the reader's
// address arithmetic and merging; what it accepts stays consistent.
TEST(IntelHex, SurvivesRandomWellFormedRecords) {
  std::mt19937 random(1213);
  for (int round = 0; round < 5000; ++round) {
    std::string text;
    size_t dataBytes = 0;
    const int records = static_cast<int>(random() % 12);
    for (int r = 0; r < records; ++r) {
      const uint8_t type = static_cast<uint8_t>(random() % 7);
      // Mostly 0 to 5 bytes, so that the 2 and 4 that address and start records need come up
      // often; one in six may be longer, up to the 255 a length byte can tell.
      std::vector<uint8_t> data(random() % 6 == 0 ? random() % 256 : random() % 6);
      for (uint8_t& b : data) b = static_cast<uint8_t>(random());
      if (type == 0) dataBytes += data.size();
      text += Record(type, static_cast<uint16_t>(random()), data);
    }
    if (random() % 2) text += Record(1, 0, {});
    HexImage image;
    HexResult result = ParseIntelHex(text, image);
    if (!result.ok) {
      EXPECT_TRUE(image.segments.empty());
      continue;
    }
    size_t loaded = 0;
    for (const HexSegment& segment : image.segments) loaded += segment.bytes.size();
    // Not an equality: data behind an early end record is counted in dataBytes but never loaded.
    EXPECT_LE(loaded, dataBytes);
  }
}

}  // namespace
}  // namespace plcsim
