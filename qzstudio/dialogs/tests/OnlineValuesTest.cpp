/*
 * Checks the conversions between typed text, raw replies and shown values. Parsing turns text into
 * bits of a 16 or 32 bit width, with a message on refusal. The reply readers take a pointer and a
 * length, and report 1 only for a complete reply whose status byte is 0. Hand-built replies cover
 * the known cases, and mutated ones the arbitrary input.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "qzstudio/dialogs/OnlineValues.h"
#include "testsupport/Mutate.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A word read reply: status, reserved, result, count, the words.
Bytes WordsReply(uint8_t status, uint16_t count, std::vector<uint16_t> words) {
  // The count is written as given and not derived from the words, so a reply can claim more words
  // than it carries. Numbers go low byte first.
  Bytes reply{status, 0, 0, 0, static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)};
  for (const uint16_t word : words) {
    reply.push_back(static_cast<uint8_t>(word));
    reply.push_back(static_cast<uint8_t>(word >> 8));
  }
  return reply;
}

// A width accepts the signed and the unsigned range together, so -1 and 65535 both give 0xFFFF at
// 16 bits. A fraction is cut off, but a digit must stand before the point: "7." passes and ".5"
// does not.
TEST(OnlineValues, TypedValuesAgainstTheWidth) {
  struct Case {
    const char* text;
    int width;
    bool ok;
    uint32_t bits;
  };
  const Case cases[] = {
      {"-1", 16, true, 0xFFFF},
      {"65535", 16, true, 0xFFFF},
      {"-32768", 16, true, 0x8000},
      {"+12.9", 16, true, 12},
      {"7.", 16, true, 7},
      {"70000", 16, false, 0},
      {"-32769", 16, false, 0},
      {"-1", 32, true, 0xFFFFFFFF},
      {"4294967295", 32, true, 0xFFFFFFFF},
      {"-2147483648", 32, true, 0x80000000},
      {"4294967296", 32, false, 0},
      {"-2147483649", 32, false, 0},
      {"", 16, false, 0},
      {"-", 16, false, 0},
      {".5", 16, false, 0},
      {"+-5", 16, false, 0},
      {"1.2.3", 16, false, 0},
      {"12a", 32, false, 0},
      {"99999999999999999999", 32, false, 0},
  };
  for (const Case& c : cases) {
    uint32_t bits = 0;
    std::string error;
    EXPECT_EQ(OnlineValue_Parse(c.text, c.width, bits, error), c.ok ? 1 : 0) << c.text;
    if (c.ok) {
      EXPECT_EQ(bits, c.bits) << c.text;
    }
    // The error text is empty exactly when the value was accepted.
    EXPECT_EQ(error.empty(), c.ok) << c.text;
  }
  uint32_t bits = 0;
  std::string error;
  OnlineValue_Parse("70000", 16, bits, error);
  EXPECT_EQ(error, "Enter a whole number from -32768 to 65535");
}

TEST(OnlineValues, ReadRepliesShownByTheirWordCount) {
  struct Case {
    const char* what;
    Bytes reply;
    int shown;
    const char* text;
  };
  // The count still says two words, but only three of their four bytes are left.
  Bytes truncated = WordsReply(0, 2, {0xFFFF, 0xFFFF});
  truncated.pop_back();
  // One word is shown unsigned, two as a signed 32 bit value with the low word first: 0x0002,
  // 0x0001 is 1 * 65536 + 2 = 65538.
  const Case cases[] = {
      {"one word unsigned", WordsReply(0, 1, {0xFFFF}), 1, "65535"},
      {"a pair signed", WordsReply(0, 2, {0xFFFF, 0xFFFF}), 1, "-1"},
      {"a pair high word second", WordsReply(0, 2, {0x0002, 0x0001}), 1, "65538"},
      {"failed", WordsReply(255, 1, {7}), 0, ""},
      {"truncated pair", truncated, 0, ""},
      {"no words", WordsReply(0, 1, {}), 0, ""},
      {"empty", {}, 0, ""},
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(OnlineValue_ReplyText(c.reply.data(), c.reply.size(), text), c.shown) << c.what;
    EXPECT_EQ(text, c.text) << c.what;
  }
}

TEST(OnlineValues, BitReplies) {
  // A bit reply needs 16 bytes, with the bit at offset 12 and the status at offset 0; 15 bytes are
  // refused even with a good status.
  Bytes reply(16, 0);
  reply[12] = 1;
  bool set = false;
  EXPECT_EQ(IOStatus_ReplyBit(reply.data(), reply.size(), set), 1);
  EXPECT_TRUE(set);
  reply[12] = 0;
  EXPECT_EQ(IOStatus_ReplyBit(reply.data(), reply.size(), set), 1);
  EXPECT_FALSE(set);
  reply[0] = 255;
  EXPECT_EQ(IOStatus_ReplyBit(reply.data(), reply.size(), set), 0);
  reply[0] = 0;
  EXPECT_EQ(IOStatus_ReplyBit(reply.data(), 15, set), 0);
  EXPECT_FALSE(OnlineReply_Done(nullptr, 0));
}

// Replies come from the controller: mutated ones are read within their length, and a
// text is only shown for a whole, successful reply.
TEST(OnlineValues, MutatedRepliesAreReadSafely) {
  // The fixed seed gives the same number sequence on each run, so a failure can be repeated.
  std::mt19937 rng(65);
  const Bytes seeds[] = {WordsReply(0, 1, {0x1234}), WordsReply(0, 2, {1, 2}), Bytes(16, 0)};
  for (int i = 0; i < 20000; ++i) {
    const Bytes reply = qztest::Mutated(seeds[i % 3], rng);
    std::string text;
    if (OnlineValue_ReplyText(reply.data(), reply.size(), text) == 1) {
      // Reading the first byte relies on the result 1, which an empty reply must not give.
      EXPECT_EQ(reply[0], 0);
      EXPECT_FALSE(text.empty());
    }
    bool set = false;
    if (IOStatus_ReplyBit(reply.data(), reply.size(), set) == 1) {
      EXPECT_GE(reply.size(), 16u);
    }
  }
}

}  // namespace
